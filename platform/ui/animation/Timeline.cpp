/*
 * Turns the time since a parent began into a position within one run, allowing for begin time,
 * repeats and auto-reverse. Storyboard applies it twice a frame: to itself, then to each child
 * with the resulting time. Times are milliseconds held as doubles, with infinity for an endless
 * duration or repeat.
 */
#include "platform/ui/animation/Timeline.h"

#include <cmath>
#include <limits>

#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

double Timeline::SimpleDuration() const {
  switch (duration_.Type()) {
    case Duration::Kind::TimeSpan:
      return static_cast<double>(duration_.TimeSpan().count());
    case Duration::Kind::Forever:
      return std::numeric_limits<double>::infinity();
    case Duration::Kind::Automatic:
      break;
  }
  // Storyboard overrides this with the end of its longest child.
  return AutomaticDuration();
}

double Timeline::EndTime() const {
  double simple = SimpleDuration();
  double run = simple * (autoReverse_ ? 2 : 1);
  double active = repeat_.IsForever() ? std::numeric_limits<double>::infinity() : run * repeat_.Count();
  // Infinity times 0 is NaN, so an endless run repeated 0 times needs its active time set to 0
  // here.
  if (repeat_.Count() == 0 && !repeat_.IsForever()) active = 0;
  // A begin time of 100, a duration of 500, auto-reverse and a count of 2 give 100 + 1000 · 2 =
  // 2100.
  return static_cast<double>(beginTime_.count()) + active;
}

std::optional<Timeline::Position> Timeline::PositionAt(double parentTime) const {
  double t = parentTime - static_cast<double>(beginTime_.count());
  if (t < 0) return std::nullopt;
  Position position;
  position.simpleDuration = SimpleDuration();
  double active = EndTime() - static_cast<double>(beginTime_.count());
  // A late frame is pulled back to the end, so the last position does not depend on when the frame
  // came.
  if (t >= active) {
    t = active;
    position.ended = true;
  }
  double simple = position.simpleDuration;
  if (simple == 0 || !std::isfinite(simple)) {
    // A zero-length run is over at once; an endless one never turns.
    position.time = simple == 0 ? 0 : t;
    return position;
  }
  // With a duration of 500 and auto-reverse, t = 700 gives 1000 − 700 = 300. Without auto-reverse,
  // t = 1000 after two runs leaves a remainder of 0, which becomes 500, the end position.
  double run = simple * (autoReverse_ ? 2 : 1);
  double within = std::fmod(t, run);
  // The end of a run belongs to that run, not to the start of the next.
  if (within == 0 && t > 0) within = run;
  position.time = within > simple ? 2 * simple - within : within;
  return position;
}

namespace {

// Markup finds these by name before it has asked the type for anything else.
const bool g_timelineMembers = [] {
  XamlMembers::Event("Completed", &Timeline::Completed);
  return true;
}();

}  // namespace

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::FillBehavior) {
  using Platform::UI::FillBehavior;
  type.Member("HoldEnd", FillBehavior::HoldEnd);
  type.Member("Stop", FillBehavior::Stop);
}

PLATFORM_TYPE(Platform::UI::ClockState) {
  using Platform::UI::ClockState;
  type.Member("Active", ClockState::Active);
  type.Member("Filling", ClockState::Filling);
  type.Member("Stopped", ClockState::Stopped);
}

PLATFORM_TYPE(Platform::UI::Timeline) {
  using Platform::UI::Timeline;
  type.Base<Platform::UI::DependencyObject>();
  type.Property("AutoReverse", &Timeline::AutoReverse, &Timeline::AutoReverse);
  type.Property("BeginTime", &Timeline::BeginTime, &Timeline::BeginTime);
  type.Property("Duration", &Timeline::Duration, &Timeline::Duration);
  type.Property("RepeatBehavior", &Timeline::RepeatBehavior, &Timeline::RepeatBehavior);
  type.Property("FillBehavior", &Timeline::FillBehavior, &Timeline::FillBehavior);
}
