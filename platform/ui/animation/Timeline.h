#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/runtime/Event.h"
#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/animation/Duration.h"

namespace Platform::UI {

enum class FillBehavior { HoldEnd = 0, Stop = 1 };
enum class ClockState { Active = 0, Filling = 1, Stopped = 2 };

// Timing of one animation or of a storyboard: when it begins, how long one run lasts, whether it
// runs back again, how often it repeats and what it leaves behind when it ends.
class Timeline : public DependencyObject {
 public:
  using CompletedEvent = Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&>;

  bool AutoReverse() const noexcept { return autoReverse_; }
  void AutoReverse(bool value) { autoReverse_ = value; }
  std::chrono::milliseconds BeginTime() const noexcept { return beginTime_; }
  void BeginTime(std::chrono::milliseconds value) { beginTime_ = value; }
  UI::Duration Duration() const noexcept { return duration_; }
  void Duration(UI::Duration value) { duration_ = value; }
  UI::RepeatBehavior RepeatBehavior() const noexcept { return repeat_; }
  void RepeatBehavior(UI::RepeatBehavior value) { repeat_ = value; }
  UI::FillBehavior FillBehavior() const noexcept { return fill_; }
  void FillBehavior(UI::FillBehavior value) { fill_ = value; }

  CompletedEvent Completed;

  // Where the timeline stands `parentTime` after its parent began: nothing before BeginTime,
  // else the position within one forward run (0 … the simple duration; running back after the
  // half-way point of an auto-reversed run). `ended` tells whether the whole active period,
  // repeats included, is over; the position is then the one at its end. Milliseconds.
  struct Position {
    double time = 0;
    double simpleDuration = 0;
    bool ended = false;
  };
  std::optional<Position> PositionAt(double parentTime) const;
  // BeginTime plus every run; infinity for ever.
  double EndTime() const;

 protected:
  Timeline() = default;
  // The length of one run when Duration is Automatic.
  virtual double AutomaticDuration() const { return 1000; }

 private:
  friend class Storyboard;
  double SimpleDuration() const;

  std::weak_ptr<DependencyObject> target_;
  bool hasTarget_ = false;
  bool autoReverse_ = false;
  std::chrono::milliseconds beginTime_{0};
  UI::Duration duration_;
  UI::RepeatBehavior repeat_;
  UI::FillBehavior fill_ = UI::FillBehavior::HoldEnd;
};

}  // namespace Platform::UI
