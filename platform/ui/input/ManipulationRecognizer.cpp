/*
 * Turns the movement of one or more contacts into pan, scale and rotate events on the nearest
 * ancestor that accepts manipulation. Begin creates an entry or adds a contact to one, Update
 * measures the contacts against their last positions, and RemoveContact or Abandon ends the entry.
 * Entries share one vector and carry a done flag; ending one only sets that flag, and Prune erases
 * it later, so references stay valid while handlers run. Positions come from the positionOf_
 * callback, which must already report the new place when Update is called.
 */
#include "platform/ui/input/ManipulationRecognizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/core/UIElement.h"
#include "platform/ui/input/InputRoute.h"
#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {

// The divisor is at least 1, so an empty map gives the origin instead of dividing by zero.
Point Centroid(const std::map<std::uint32_t, Point>& points) {
  Point sum;
  for (const auto& [id, point] : points) {
    sum.X += point.X;
    sum.Y += point.Y;
  }
  auto count = static_cast<double>(std::max<std::size_t>(points.size(), 1));
  return {sum.X / count, sum.Y / count};
}

// Mean distance of the contacts from their centre: contacts at x 0 and 100 on one line have centre
// 50 and spread 50.
double Spread(const std::map<std::uint32_t, Point>& points, Point centre) {
  double total = 0;
  for (const auto& [id, point] : points) total += InputThresholds::Distance(point, centre);
  return points.empty() ? 0 : total / static_cast<double>(points.size());
}

// Degrees from the first contact to the second.
double Angle(const std::map<std::uint32_t, Point>& points) {
  // Needs at least two points. The map is ordered by contact id, so two snapshots of the same
  // contacts compare the same pair, and further contacts do not affect the angle.
  auto first = points.begin();
  auto second = std::next(first);
  return std::atan2(second->second.Y - first->second.Y, second->second.X - first->second.X) * 180 / std::numbers::pi;
}

// Brings a difference of two angles into the range above -180 up to 180, so crossing the atan2
// seam reads as a small turn: from 170 to -170 is -340, which becomes 20.
double NormalizedDegrees(double degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

}  // namespace

ManipulationRecognizer::ManipulationRecognizer(Window& window, std::function<Point(std::uint32_t)> positionOf)
    : window_(window), positionOf_(std::move(positionOf)) {}

ManipulationRecognizer::~ManipulationRecognizer() = default;

bool ManipulationRecognizer::IsShown(const std::shared_ptr<UIElement>& element) const {
  return InputRoute::IsShown(element, window_);
}

void ManipulationRecognizer::Begin(std::uint32_t id, PointerDeviceType device, Point position,
                                   const std::shared_ptr<UIElement>& hit) {
  std::shared_ptr<UIElement> container;
  // The search starts at the hit itself and stops at the first element whose mode is neither None
  // nor System.
  for (auto element = hit; element && !container; element = element->VisualParent()) {
    auto mode = element->ManipulationMode();
    if (mode != ManipulationModes::None && mode != ManipulationModes::System) container = element;
  }
  if (!container) return;
  auto route = InputRoute::From(hit);
  // The events are raised along this route, so a container that is not on it starts nothing.
  if (std::find(route.begin(), route.end(), container) == route.end()) return;
  for (auto& running : manipulations_) {
    if (!running->done && running->container.lock() == container) {
      // A further contact joins; every contact's reference restarts here so nothing jumps.
      running->start[id] = position;
      for (auto& [contact, point] : running->last) point = positionOf_(contact);
      running->last[id] = position;
      return;
    }
  }
  ManipulationStartingRoutedEventArgs args(container, device, container->ManipulationMode());
  args.OriginalSource(hit);
  InputRoute::Raise(route, args, &UIElement::ManipulationStarting, &UIElement::OnManipulationStarting);
  // Container and mode are read back from the arguments after the raise, so what the handlers left
  // there decides. Nothing has been stored yet, so a refusal needs no cleanup.
  if (args.Mode() == ManipulationModes::None || args.Mode() == ManipulationModes::System || !args.Container()) return;
  auto manipulation = std::make_unique<Manipulation>();
  manipulation->source = hit;
  manipulation->container = args.Container();
  manipulation->mode = args.Mode();
  manipulation->device = device;
  manipulation->start[id] = position;
  manipulation->last[id] = position;
  manipulation->lastTime = window_.Now();
  // Each entry has its own allocation, so a reference to a Manipulation survives growth of the
  // vector.
  manipulations_.push_back(std::move(manipulation));
}

// Ended entries are skipped, so a contact still held down after its manipulation completed finds
// nothing here and its moves are ignored.
ManipulationRecognizer::Manipulation* ManipulationRecognizer::ManipulationOf(std::uint32_t pointerId) {
  for (auto& manipulation : manipulations_)
    if (!manipulation->done && manipulation->start.contains(pointerId)) return manipulation.get();
  return nullptr;
}

void ManipulationRecognizer::Update(std::uint32_t pointerId) {
  if (auto* manipulation = ManipulationOf(pointerId)) UpdateManipulation(*manipulation);
}

void ManipulationRecognizer::UpdateManipulation(Manipulation& manipulation) {
  auto container = manipulation.container.lock();
  auto source = manipulation.source.lock();
  // The container went away or is hidden: the manipulation ends without a completed event.
  if (!IsShown(container)) {
    manipulation.done = true;
    return;
  }
  // When the element first hit is no longer shown, the events start from the container instead.
  if (!IsShown(source)) source = container;
  auto route = InputRoute::From(source);
  // Positions of all the contacts are read, not just the one that moved, because centre, spread
  // and angle depend on the whole set.
  std::map<std::uint32_t, Point> current;
  for (const auto& [id, start] : manipulation.start) current[id] = positionOf_(id);

  if (!manipulation.started) {
    // One contact beyond the slop is enough to start; a distance equal to the slop is not.
    double farthest = 0;
    for (const auto& [id, start] : manipulation.start)
      farthest = std::max(farthest, InputThresholds::Distance(start, current[id]));
    if (farthest <= InputThresholds::TapSlop(manipulation.device)) return;
    manipulation.started = true;
    // The started position comes from the last measured points. These did not advance during the
    // wait for the slop, so the delta raised below for the same move includes the distance covered
    // so far.
    ManipulationStartedRoutedEventArgs args(container, manipulation.device,
                                            container->PointFromRoot(Centroid(manipulation.last)), {});
    args.OriginalSource(source);
    InputRoute::Raise(route, args, &UIElement::ManipulationStarted, &UIElement::OnManipulationStarted);
    if (args.IsCompleteRequested()) return CompleteManipulation(manipulation);
    // A started handler may have led to Abandon or OnSubtreeDetached, which end the entry while
    // this call is still running.
    if (manipulation.done) return;
  }

  UI::ManipulationDelta delta;
  Point before = Centroid(manipulation.last), after = Centroid(current);
  Point moved{after.X - before.X, after.Y - before.Y};
  if (current.size() >= 2) {
    double spreadBefore = Spread(manipulation.last, before), spreadAfter = Spread(current, after);
    // Contacts at one point have no spread to divide by, so Scale then keeps its default. A spread
    // going from 50 to 75 gives a Scale of 1.5 and an Expansion of 25.
    if (spreadBefore > 0) delta.Scale = spreadAfter / spreadBefore;
    delta.Expansion = spreadAfter - spreadBefore;
    delta.Rotation = NormalizedDegrees(Angle(current) - Angle(manipulation.last));
  }
  // Translation in the space the container's own transform moves in: its parent's.
  auto parent = container->VisualParent();
  if (parent) {
    // A movement is converted as a vector, so the parent's offset plays no part. Under a parent
    // drawn at twice its size, 10 units in the window become 5. Without an inverse the window's
    // units are kept.
    if (auto fromRoot = parent->TransformToRoot().Inverse()) moved = fromRoot->TransformVector(moved);
  }
  auto mode = manipulation.mode;
  delta.Translation = {HasFlag(mode, ManipulationModes::TranslateX) ? moved.X : 0,
                       HasFlag(mode, ManipulationModes::TranslateY) ? moved.Y : 0};
  if (!HasFlag(mode, ManipulationModes::Scale)) {
    delta.Scale = 1;
    delta.Expansion = 0;
  }
  if (!HasFlag(mode, ManipulationModes::Rotate)) delta.Rotation = 0;
  // The reference advances even when the mode filters everything out; otherwise movement along a
  // disabled axis would pile up. lastTime stays put in that case, so the next velocity covers the
  // time since the last delta raised.
  manipulation.last = current;
  if (delta == UI::ManipulationDelta()) return;

  auto now = window_.Now();
  // At least one millisecond, since two reports can share a clock reading. Velocities are per
  // millisecond: 30 units in 10 ms give 3.
  double elapsed = static_cast<double>(std::max<std::int64_t>((now - manipulation.lastTime).count(), 1));
  manipulation.lastTime = now;
  manipulation.velocities = {{delta.Translation.X / elapsed, delta.Translation.Y / elapsed},
                             delta.Rotation / elapsed,
                             delta.Expansion / elapsed};
  auto& total = manipulation.cumulative;
  total.Translation = {total.Translation.X + delta.Translation.X, total.Translation.Y + delta.Translation.Y};
  // Scale factors multiply while the other parts add up: 1.5 followed by 2 totals 3.
  total.Scale *= delta.Scale;
  total.Rotation += delta.Rotation;
  total.Expansion += delta.Expansion;

  ManipulationDeltaRoutedEventArgs args(container, manipulation.device, container->PointFromRoot(after), delta,
                                        total, manipulation.velocities);
  args.OriginalSource(source);
  InputRoute::Raise(route, args, &UIElement::ManipulationDelta, &UIElement::OnManipulationDelta);
  if (args.IsCompleteRequested()) CompleteManipulation(manipulation);
}

void ManipulationRecognizer::RemoveContact(std::uint32_t pointerId) {
  auto* manipulation = ManipulationOf(pointerId);
  if (!manipulation) return;
  // The contact leaves both maps, so later comparisons are between the same set of contacts. A
  // manipulation that never passed the slop ends silently.
  manipulation->start.erase(pointerId);
  manipulation->last.erase(pointerId);
  if (manipulation->start.empty()) {
    if (manipulation->started) CompleteManipulation(*manipulation);
    else manipulation->done = true;
    return;
  }
  // The remaining contacts restart from where they are now, so the next delta measures only
  // movement after this lift.
  for (auto& [id, point] : manipulation->last) point = positionOf_(id);
}

// One contact is enough to end the whole manipulation, even while others are still down.
void ManipulationRecognizer::Abandon(std::uint32_t pointerId) {
  for (auto& manipulation : manipulations_) {
    if (manipulation->done || !manipulation->start.contains(pointerId)) continue;
    if (manipulation->started) CompleteManipulation(*manipulation);
    else manipulation->done = true;
  }
}

void ManipulationRecognizer::CompleteManipulation(Manipulation& manipulation) {
  if (manipulation.done) return;
  // Set before the event is raised, so a handler that leads back here returns at once and the
  // completed event is not raised twice.
  manipulation.done = true;
  auto container = manipulation.container.lock();
  auto source = manipulation.source.lock();
  if (!IsShown(container)) return;
  if (!IsShown(source)) source = container;
  Point position = manipulation.last.empty() ? Point() : container->PointFromRoot(Centroid(manipulation.last));
  ManipulationCompletedRoutedEventArgs args(container, manipulation.device, position, manipulation.cumulative,
                                            manipulation.velocities);
  args.OriginalSource(source);
  InputRoute::Raise(InputRoute::From(source), args, &UIElement::ManipulationCompleted, &UIElement::OnManipulationCompleted);
}

// Frees the entries. UpdateManipulation and CompleteManipulation keep references to an entry
// across their raises, so this must not be called from inside one of those handlers.
void ManipulationRecognizer::Prune() {
  std::erase_if(manipulations_, [](const auto& manipulation) { return manipulation->done; });
}

void ManipulationRecognizer::OnSubtreeDetached() {
  for (auto& manipulation : manipulations_)
    if (!IsShown(manipulation->container.lock())) manipulation->done = true;
}

}  // namespace Platform::UI
