#include "platform/ui/input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/popups/FlyoutBase.h"
#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/input/LosingFocusEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/text/TextInputReceiver.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

enum class PointerEventKind { Pressed, Moved, Released, Canceled, WheelChanged, Entered, Exited, CaptureLost };

namespace {

using Route = std::vector<std::shared_ptr<UIElement>>;

template <class Args>
using EventOf = UIElement::RoutedEvent<Args> UIElement::*;
template <class Args>
using HandlerOf = void (UIElement::*)(Args&);
using Filter = bool (UIElement::*)() const;

// The element's own handler first, then its event's handlers; on up until handled.
template <class Args>
void Raise(const Route& route, Args& args, EventOf<Args> event, HandlerOf<Args> handler, Filter enabled = nullptr) {
  for (const auto& element : route) {
    if (enabled && !((*element).*enabled)()) continue;
    // A failing handler marked handled by the application ends this element's part only.
    Threading::UnhandledErrors::Guard([&] {
      ((*element).*handler)(args);
      if (!args.Handled()) ((*element).*event)(element, args);
    });
    if (args.Handled()) break;
  }
}

double Distance(Point a, Point b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

Point Centroid(const std::map<std::uint32_t, Point>& points) {
  Point sum;
  for (const auto& [id, point] : points) {
    sum.X += point.X;
    sum.Y += point.Y;
  }
  auto count = static_cast<double>(std::max<std::size_t>(points.size(), 1));
  return {sum.X / count, sum.Y / count};
}

double Spread(const std::map<std::uint32_t, Point>& points, Point centre) {
  double total = 0;
  for (const auto& [id, point] : points) total += Distance(point, centre);
  return points.empty() ? 0 : total / static_cast<double>(points.size());
}

// Degrees from the first contact to the second.
double Angle(const std::map<std::uint32_t, Point>& points) {
  auto first = points.begin();
  auto second = std::next(first);
  return std::atan2(second->second.Y - first->second.Y, second->second.X - first->second.X) * 180 / std::numbers::pi;
}

double NormalizedDegrees(double degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

void SetButton(PointerPointProperties& properties, PointerButton button, bool pressed) {
  switch (button) {
    case PointerButton::Left:
      properties.IsLeftButtonPressed = pressed;
      properties.PointerUpdateKind = pressed ? PointerUpdateKind::LeftButtonPressed : PointerUpdateKind::LeftButtonReleased;
      break;
    case PointerButton::Right:
      properties.IsRightButtonPressed = pressed;
      properties.PointerUpdateKind = pressed ? PointerUpdateKind::RightButtonPressed : PointerUpdateKind::RightButtonReleased;
      break;
    case PointerButton::Middle:
      properties.IsMiddleButtonPressed = pressed;
      properties.PointerUpdateKind = pressed ? PointerUpdateKind::MiddleButtonPressed : PointerUpdateKind::MiddleButtonReleased;
      break;
    case PointerButton::None:
    case PointerButton::XButton1:
    case PointerButton::XButton2:
      properties.PointerUpdateKind = PointerUpdateKind::Other;
      break;
  }
}

bool AnyButton(const PointerPointProperties& properties) {
  return properties.IsLeftButtonPressed || properties.IsRightButtonPressed || properties.IsMiddleButtonPressed;
}

bool IsWithin(const std::shared_ptr<UIElement>& element, const std::shared_ptr<UIElement>& ancestor) {
  if (!ancestor) return false;
  for (auto at = element; at; at = at->VisualParent())
    if (at == ancestor) return true;
  return false;
}

bool IsToggleKey(VirtualKey key) {
  return key == VirtualKey::CapitalLock || key == VirtualKey::NumberKeyLock || key == VirtualKey::Scroll;
}

}  // namespace

InputManager::InputManager(Window& window) : window_(window) {}
InputManager::~InputManager() = default;

Threading::Milliseconds InputManager::Now() const { return window_.Now(); }

bool InputManager::IsShown(const std::shared_ptr<UIElement>& element) const {
  return element && element->OwnerWindow() == &window_;
}

// The element and its ancestors, child first, less the part at and below the outermost element
// that refuses input.
std::vector<std::shared_ptr<UIElement>> InputManager::RouteFrom(const std::shared_ptr<UIElement>& source) {
  Route route;
  for (auto element = source; element; element = element->VisualParent()) route.push_back(element);
  for (std::size_t i = route.size(); i-- > 0;) {
    if (!route[i]->AcceptsInput()) {
      route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      break;
    }
  }
  return route;
}

// ---- pointers

InputManager::PointerState& InputManager::StateOf(const PointerInput& input) {
  auto& state = pointers_[input.PointerId];
  state.pointer.PointerId = input.PointerId;
  state.pointer.PointerDeviceType = input.DeviceType;
  state.position = input.Position;
  state.buttons.Pressure = input.Pressure;
  state.buttons.IsEraser = input.IsEraser;
  state.buttons.IsBarrelButtonPressed = input.IsBarrelButtonPressed;
  return state;
}

PointerPoint InputManager::PointOf(const PointerState& state) const {
  return {state.pointer.PointerId, state.pointer.PointerDeviceType, state.position,
          state.pointer.IsInContact, Now(), state.buttons};
}

std::shared_ptr<UIElement> InputManager::HitTarget(Point position) const { return HitFrom(0, position); }

std::shared_ptr<UIElement> InputManager::HitFrom(std::size_t index, Point position) const {
  auto layers = window_.Popups().Layers();
  for (std::size_t i = index; i < layers.size(); ++i) {
    const auto& layer = layers[i];
    if (auto hit = VisualTreeHelper::HitTest(position, layer.element)) return hit;
    if (layer.kind == PopupLayerKind::Modal) return nullptr;
    if (layer.kind == PopupLayerKind::LightDismiss) {
      auto through = layer.passThrough.lock();
      if (!IsShown(through)) return nullptr;
      auto below = HitFrom(i + 1, position);
      return IsWithin(below, through) ? below : nullptr;
    }
  }
  auto content = window_.Content();
  return content ? VisualTreeHelper::HitTest(position, content) : nullptr;
}

bool InputManager::LightDismiss(Point position) {
  bool dismissed = false;
  for (;;) {
    auto layers = window_.Popups().Layers();
    if (layers.empty() || layers.front().kind != PopupLayerKind::LightDismiss) return dismissed;
    const auto& top = layers.front();
    if (VisualTreeHelper::HitTest(position, top.element)) return false;
    auto through = top.passThrough.lock();
    bool passes = IsShown(through) && IsWithin(HitFrom(1, position), through);
    if (top.dismiss) top.dismiss();
    if (window_.Popups().IsOpen(*top.element)) return true;
    if (passes) return false;
    dismissed = true;
  }
}

bool InputManager::DismissTopLayer() {
  for (const auto& layer : window_.Popups().Layers()) {
    if (layer.kind == PopupLayerKind::Plain) continue;
    if (layer.dismiss) layer.dismiss();
    return true;
  }
  return false;
}

std::shared_ptr<UIElement> InputManager::KeyTarget() const {
  auto focused = FocusedElement();
  for (const auto& layer : window_.Popups().Layers()) {
    if (IsWithin(focused, layer.element)) return focused;
    if (layer.kind == PopupLayerKind::Modal) return layer.element;
  }
  if (focused) return focused;
  return window_.Content();
}

void InputManager::RaiseBackRequested() {
  BackRequestedEventArgs args;
  window_.BackRequested(window_.shared_from_this(), args);
}

bool InputManager::OpenContextFlyout(const std::vector<std::shared_ptr<UIElement>>& route, const Point* position) {
  for (const auto& element : route) {
    auto flyout = element->ContextFlyout();
    if (!flyout) continue;
    if (position) flyout->ShowAt(element, element->PointFromRoot(*position));
    else flyout->ShowAt(element);
    return true;
  }
  return false;
}

std::shared_ptr<UIElement> InputManager::EventTarget(const PointerState& state,
                                                     const std::shared_ptr<UIElement>& hit) const {
  auto captured = state.capture.lock();
  return IsShown(captured) ? captured : hit;
}

void InputManager::RaisePointer(const PointerState& state, const std::shared_ptr<UIElement>& source,
                                PointerEventKind kind) {
  if (!source) return;
  PointerRoutedEventArgs args(PointOf(state), state.pointer, Modifiers());
  args.OriginalSource(source);
  auto direct = [&](EventOf<PointerRoutedEventArgs> event, HandlerOf<PointerRoutedEventArgs> handler) {
    auto route = RouteFrom(source);
    if (!route.empty() && route.front() == source) Raise(Route{source}, args, event, handler);
  };
  auto routed = [&](EventOf<PointerRoutedEventArgs> event, HandlerOf<PointerRoutedEventArgs> handler) {
    Raise(RouteFrom(source), args, event, handler);
  };
  switch (kind) {
    case PointerEventKind::Pressed:
      return routed(&UIElement::PointerPressed, &UIElement::OnPointerPressed);
    case PointerEventKind::Moved:
      return routed(&UIElement::PointerMoved, &UIElement::OnPointerMoved);
    case PointerEventKind::Released:
      return routed(&UIElement::PointerReleased, &UIElement::OnPointerReleased);
    case PointerEventKind::Canceled:
      return routed(&UIElement::PointerCanceled, &UIElement::OnPointerCanceled);
    case PointerEventKind::WheelChanged:
      return routed(&UIElement::PointerWheelChanged, &UIElement::OnPointerWheelChanged);
    case PointerEventKind::Entered:
      return direct(&UIElement::PointerEntered, &UIElement::OnPointerEntered);
    case PointerEventKind::Exited:
      return direct(&UIElement::PointerExited, &UIElement::OnPointerExited);
    case PointerEventKind::CaptureLost:
      return direct(&UIElement::PointerCaptureLost, &UIElement::OnPointerCaptureLost);
  }
}

void InputManager::UpdateHover(PointerState& state, const std::shared_ptr<UIElement>& hit) {
  Route now;
  for (auto element = hit; element; element = element->VisualParent()) now.push_back(element);
  Route before;
  for (const auto& weak : state.hover)
    if (auto element = weak.lock()) before.push_back(element);
  state.hover.assign(now.begin(), now.end());
  for (const auto& element : before)
    if (std::find(now.begin(), now.end(), element) == now.end()) RaisePointer(state, element, PointerEventKind::Exited);
  for (auto element = now.rbegin(); element != now.rend(); ++element)
    if (std::find(before.begin(), before.end(), *element) == before.end())
      RaisePointer(state, *element, PointerEventKind::Entered);
}

void InputManager::Exit(PointerState& state) {
  auto hover = std::exchange(state.hover, {});
  for (const auto& weak : hover)
    if (auto element = weak.lock()) RaisePointer(state, element, PointerEventKind::Exited);
}

void InputManager::FocusFrom(const std::shared_ptr<UIElement>& hit) {
  for (auto element = hit; element; element = element->VisualParent()) {
    if (element->IsFocusable()) {
      SetFocusedElement(element, FocusState::Pointer);
      return;
    }
  }
}

void InputManager::PointerPressed(const PointerInput& input) {
  window_.UpdateLayout();
  if (input.Button == PointerButton::XButton1) {
    // Nothing below an open dialog goes back.
    if (!window_.Popups().HasModal()) RaiseBackRequested();
    return;
  }
  auto& state = StateOf(input);
  bool firstContact = !state.pointer.IsInContact;
  SetButton(state.buttons, input.Button, true);
  state.pointer.IsInContact = true;
  if (state.swallowed || LightDismiss(input.Position)) {
    state.swallowed = true;
    return;
  }
  auto hit = HitTarget(input.Position);
  UpdateHover(state, hit);
  RaisePointer(state, EventTarget(state, hit), PointerEventKind::Pressed);
  FocusFrom(hit);
  if (firstContact) {
    state.pressed = hit != nullptr;
    state.moved = false;
    state.pressTarget = hit;
    state.pressPosition = input.Position;
    state.pressTime = Now();
    state.pressButton = input.Button;
    state.dragTried = false;
    if (input.Button == PointerButton::Left) BeginManipulation(state, hit);
  }
  PruneManipulations();
}

void InputManager::PointerMoved(const PointerInput& input) {
  window_.UpdateLayout();
  auto& state = StateOf(input);
  if (state.swallowed) return;
  if (drag_ && drag_->pointerId == input.PointerId) return UpdateDrag(input.Position);
  state.buttons.PointerUpdateKind = PointerUpdateKind::Other;
  auto hit = HitTarget(input.Position);
  UpdateHover(state, hit);
  RaisePointer(state, EventTarget(state, hit), PointerEventKind::Moved);
  double distance = Distance(state.pressPosition, input.Position);
  if (state.pressed && !state.moved && distance > InputThresholds::TapSlop(input.DeviceType)) state.moved = true;
  if (state.pressed && !state.dragTried && state.pressButton == PointerButton::Left && !drag_ &&
      distance > InputThresholds::DragThreshold(input.DeviceType)) {
    state.dragTried = true;
    if (TryStartDrag(state)) return;
  }
  if (auto* manipulation = ManipulationOf(input.PointerId)) UpdateManipulation(*manipulation);
  PruneManipulations();
}

void InputManager::PointerReleased(const PointerInput& input) {
  window_.UpdateLayout();
  if (input.Button == PointerButton::XButton1) return;
  auto& state = StateOf(input);
  SetButton(state.buttons, input.Button, false);
  state.pointer.IsInContact = input.DeviceType == PointerDeviceType::Mouse && AnyButton(state.buttons);
  if (state.swallowed) {
    if (state.pointer.IsInContact) return;
    state.swallowed = false;
    state.pressed = false;
    if (input.DeviceType != PointerDeviceType::Mouse) pointers_.erase(input.PointerId);
    return;
  }
  if (drag_ && drag_->pointerId == input.PointerId) {
    if (input.Button == state.pressButton) {
      state.pressed = false;
      EndDrag(input.Position);
    }
  } else {
    auto hit = HitTarget(input.Position);
    UpdateHover(state, hit);
    RaisePointer(state, EventTarget(state, hit), PointerEventKind::Released);
    if (state.pressed && input.Button == state.pressButton) {
      state.pressed = false;
      if (!state.moved) RecognizeTap(state);
    }
  }
  if (input.Button == PointerButton::Left) RemoveContact(input.PointerId);
  if (!state.pointer.IsInContact) {
    LoseCapture(state);
    if (input.DeviceType != PointerDeviceType::Mouse) {
      // A lifted finger or pen is gone from the screen.
      Exit(state);
      pointers_.erase(input.PointerId);
    }
  }
  PruneManipulations();
}

void InputManager::PointerWheelChanged(const PointerInput& input, std::int32_t delta, Orientation wheel) {
  window_.UpdateLayout();
  auto& state = StateOf(input);
  state.buttons.MouseWheelDelta = delta;
  state.buttons.IsHorizontalMouseWheel = wheel == Orientation::Horizontal;
  state.buttons.PointerUpdateKind = PointerUpdateKind::Other;
  auto hit = HitTarget(input.Position);
  UpdateHover(state, hit);
  RaisePointer(state, EventTarget(state, hit), PointerEventKind::WheelChanged);
  state.buttons.MouseWheelDelta = 0;
  state.buttons.IsHorizontalMouseWheel = false;
}

void InputManager::PointerCanceled(std::uint32_t pointerId) {
  window_.VerifyAccess();
  auto found = pointers_.find(pointerId);
  if (found == pointers_.end()) return;
  auto& state = found->second;
  if (drag_ && drag_->pointerId == pointerId) CancelDrag();
  std::shared_ptr<UIElement> under = state.hover.empty() ? nullptr : state.hover.front().lock();
  state.pointer.IsInContact = false;
  state.pressed = false;
  RaisePointer(state, EventTarget(state, under), PointerEventKind::Canceled);
  RemoveContact(pointerId);
  LoseCapture(state);
  Exit(state);
  pointers_.erase(pointerId);
  PruneManipulations();
}

void InputManager::PointerLeft(std::uint32_t pointerId) {
  window_.VerifyAccess();
  auto found = pointers_.find(pointerId);
  if (found != pointers_.end()) Exit(found->second);
}

void InputManager::RecognizeTap(PointerState& state) {
  auto target = state.pressTarget.lock();
  if (!IsShown(target)) return;
  auto device = state.pointer.PointerDeviceType;
  auto now = Now();
  auto route = RouteFrom(target);
  bool held = device != PointerDeviceType::Mouse && now - state.pressTime >= InputThresholds::HoldTime;
  if (state.pressButton == PointerButton::Right || held) {
    lastTap_.valid = false;
    RightTappedRoutedEventArgs args(state.position, device);
    args.OriginalSource(target);
    Raise(route, args, &UIElement::RightTapped, &UIElement::OnRightTapped, &UIElement::IsRightTapEnabled);
    if (!args.Handled()) OpenContextFlyout(route, &state.position);
    return;
  }
  if (state.pressButton != PointerButton::Left) return;
  if (lastTap_.valid && lastTap_.device == device && now - lastTap_.time <= InputThresholds::DoubleTapTime &&
      Distance(lastTap_.position, state.position) <= InputThresholds::DoubleTapDistance(device)) {
    lastTap_.valid = false;
    DoubleTappedRoutedEventArgs args(state.position, device);
    args.OriginalSource(target);
    Raise(route, args, &UIElement::DoubleTapped, &UIElement::OnDoubleTapped, &UIElement::IsDoubleTapEnabled);
    return;
  }
  lastTap_ = {target, state.position, now, device, true};
  TappedRoutedEventArgs args(state.position, device);
  args.OriginalSource(target);
  Raise(route, args, &UIElement::Tapped, &UIElement::OnTapped, &UIElement::IsTapEnabled);
}

// ---- capture

bool InputManager::Capture(const std::shared_ptr<UIElement>& element, const Pointer& pointer) {
  auto found = pointers_.find(pointer.PointerId);
  if (!element || found == pointers_.end() || !found->second.pointer.IsInContact) return false;
  auto& state = found->second;
  auto previous = state.capture.lock();
  if (previous == element) return true;
  state.capture = element;
  if (IsShown(previous)) RaisePointer(state, previous, PointerEventKind::CaptureLost);
  return true;
}

void InputManager::ReleaseCapture(UIElement& element, std::uint32_t pointerId) {
  auto found = pointers_.find(pointerId);
  if (found != pointers_.end() && found->second.capture.lock().get() == &element) LoseCapture(found->second);
}

void InputManager::ReleaseCaptures(UIElement& element) {
  for (auto& [id, state] : pointers_)
    if (state.capture.lock().get() == &element) LoseCapture(state);
}

void InputManager::LoseCapture(PointerState& state) {
  auto previous = state.capture.lock();
  state.capture.reset();
  if (IsShown(previous)) RaisePointer(state, previous, PointerEventKind::CaptureLost);
}

// ---- manipulations

void InputManager::BeginManipulation(const PointerState& state, const std::shared_ptr<UIElement>& hit) {
  std::shared_ptr<UIElement> container;
  for (auto element = hit; element && !container; element = element->VisualParent()) {
    auto mode = element->ManipulationMode();
    if (mode != ManipulationModes::None && mode != ManipulationModes::System) container = element;
  }
  if (!container) return;
  auto route = RouteFrom(hit);
  if (std::find(route.begin(), route.end(), container) == route.end()) return;
  auto id = state.pointer.PointerId;
  for (auto& running : manipulations_) {
    if (!running->done && running->container.lock() == container) {
      // A further contact joins; every contact's reference restarts here so nothing jumps.
      running->start[id] = state.position;
      for (auto& [contact, point] : running->last) point = pointers_[contact].position;
      running->last[id] = state.position;
      return;
    }
  }
  auto device = state.pointer.PointerDeviceType;
  ManipulationStartingRoutedEventArgs args(container, device, container->ManipulationMode());
  args.OriginalSource(hit);
  Raise(route, args, &UIElement::ManipulationStarting, &UIElement::OnManipulationStarting);
  if (args.Mode() == ManipulationModes::None || args.Mode() == ManipulationModes::System || !args.Container()) return;
  auto manipulation = std::make_unique<Manipulation>();
  manipulation->source = hit;
  manipulation->container = args.Container();
  manipulation->mode = args.Mode();
  manipulation->device = device;
  manipulation->start[id] = state.position;
  manipulation->last[id] = state.position;
  manipulation->lastTime = Now();
  manipulations_.push_back(std::move(manipulation));
}

InputManager::Manipulation* InputManager::ManipulationOf(std::uint32_t pointerId) {
  for (auto& manipulation : manipulations_)
    if (!manipulation->done && manipulation->start.contains(pointerId)) return manipulation.get();
  return nullptr;
}

void InputManager::UpdateManipulation(Manipulation& manipulation) {
  auto container = manipulation.container.lock();
  auto source = manipulation.source.lock();
  if (!IsShown(container)) {
    manipulation.done = true;
    return;
  }
  if (!IsShown(source)) source = container;
  auto route = RouteFrom(source);
  std::map<std::uint32_t, Point> current;
  for (const auto& [id, start] : manipulation.start) current[id] = pointers_[id].position;

  if (!manipulation.started) {
    double farthest = 0;
    for (const auto& [id, start] : manipulation.start) farthest = std::max(farthest, Distance(start, current[id]));
    if (farthest <= InputThresholds::TapSlop(manipulation.device)) return;
    manipulation.started = true;
    ManipulationStartedRoutedEventArgs args(container, manipulation.device,
                                            container->PointFromRoot(Centroid(manipulation.last)), {});
    args.OriginalSource(source);
    Raise(route, args, &UIElement::ManipulationStarted, &UIElement::OnManipulationStarted);
    if (args.IsCompleteRequested()) return CompleteManipulation(manipulation);
    if (manipulation.done) return;
  }

  UI::ManipulationDelta delta;
  Point before = Centroid(manipulation.last), after = Centroid(current);
  Point moved{after.X - before.X, after.Y - before.Y};
  if (current.size() >= 2) {
    double spreadBefore = Spread(manipulation.last, before), spreadAfter = Spread(current, after);
    if (spreadBefore > 0) delta.Scale = spreadAfter / spreadBefore;
    delta.Expansion = spreadAfter - spreadBefore;
    delta.Rotation = NormalizedDegrees(Angle(current) - Angle(manipulation.last));
  }
  // Translation in the space the container's own transform moves in: its parent's.
  auto parent = container->VisualParent();
  if (parent) {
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
  manipulation.last = current;
  if (delta == UI::ManipulationDelta()) return;

  auto now = Now();
  double elapsed = static_cast<double>(std::max<std::int64_t>((now - manipulation.lastTime).count(), 1));
  manipulation.lastTime = now;
  manipulation.velocities = {{delta.Translation.X / elapsed, delta.Translation.Y / elapsed},
                             delta.Rotation / elapsed,
                             delta.Expansion / elapsed};
  auto& total = manipulation.cumulative;
  total.Translation = {total.Translation.X + delta.Translation.X, total.Translation.Y + delta.Translation.Y};
  total.Scale *= delta.Scale;
  total.Rotation += delta.Rotation;
  total.Expansion += delta.Expansion;

  ManipulationDeltaRoutedEventArgs args(container, manipulation.device, container->PointFromRoot(after), delta,
                                        total, manipulation.velocities);
  args.OriginalSource(source);
  Raise(route, args, &UIElement::ManipulationDelta, &UIElement::OnManipulationDelta);
  if (args.IsCompleteRequested()) CompleteManipulation(manipulation);
}

void InputManager::RemoveContact(std::uint32_t pointerId) {
  auto* manipulation = ManipulationOf(pointerId);
  if (!manipulation) return;
  manipulation->start.erase(pointerId);
  manipulation->last.erase(pointerId);
  if (manipulation->start.empty()) {
    if (manipulation->started) CompleteManipulation(*manipulation);
    else manipulation->done = true;
    return;
  }
  for (auto& [id, point] : manipulation->last) point = pointers_[id].position;
}

void InputManager::CompleteManipulation(Manipulation& manipulation) {
  if (manipulation.done) return;
  manipulation.done = true;
  auto container = manipulation.container.lock();
  auto source = manipulation.source.lock();
  if (!IsShown(container)) return;
  if (!IsShown(source)) source = container;
  Point position = manipulation.last.empty() ? Point() : container->PointFromRoot(Centroid(manipulation.last));
  ManipulationCompletedRoutedEventArgs args(container, manipulation.device, position, manipulation.cumulative,
                                            manipulation.velocities);
  args.OriginalSource(source);
  Raise(RouteFrom(source), args, &UIElement::ManipulationCompleted, &UIElement::OnManipulationCompleted);
}

void InputManager::PruneManipulations() {
  std::erase_if(manipulations_, [](const auto& manipulation) { return manipulation->done; });
}

// ---- drag and drop

namespace {

// One operation out of those the target accepted and the source allows: the one the source asked
// for when it is among them, else the least destructive.
DataPackageOperation Resolve(DataPackageOperation accepted, DataPackageOperation allowed,
                             DataPackageOperation requested) {
  auto possible = accepted & allowed;
  for (auto op : {requested, DataPackageOperation::Copy, DataPackageOperation::Move, DataPackageOperation::Link})
    if (op != DataPackageOperation::None && (possible & op) == op) return op;
  return DataPackageOperation::None;
}

}  // namespace

std::optional<InputManager::DragView> InputManager::CurrentDrag() const {
  if (!drag_) return std::nullopt;
  DragView view;
  view.position = drag_->position;
  view.acceptedOperation = drag_->accepted;
  if (drag_->visual) {
    view.caption = drag_->visual->Caption();
    view.captionVisible = drag_->visual->IsCaptionVisible();
    view.glyphVisible = drag_->visual->IsGlyphVisible();
    view.contentVisible = drag_->visual->IsContentVisible();
  }
  return view;
}

bool InputManager::TryStartDrag(PointerState& state) {
  auto pressed = state.pressTarget.lock();
  if (!IsShown(pressed)) return false;
  std::shared_ptr<UIElement> source;
  for (const auto& element : RouteFrom(pressed)) {
    if (element->IsDragSourceFor(pressed)) {
      source = element;
      break;
    }
  }
  if (!source) return false;
  DragStartingEventArgs args(state.pressPosition);
  args.OriginalSource(pressed);
  source->OnDragStarting(pressed, args);
  if (args.Cancel() || !IsShown(source)) return false;

  auto drag = std::make_unique<Drag>();
  drag->pointerId = state.pointer.PointerId;
  drag->source = source;
  drag->data = args.Data()->GetView();
  drag->allowed = args.AllowedOperations();
  drag->position = state.position;
  drag_ = std::move(drag);
  // The pointer now belongs to the drag: no tap, capture or manipulation goes on under it.
  state.moved = true;
  LoseCapture(state);
  for (auto& manipulation : manipulations_) {
    if (manipulation->done || !manipulation->start.contains(state.pointer.PointerId)) continue;
    if (manipulation->started) CompleteManipulation(*manipulation);
    else manipulation->done = true;
  }
  PruneManipulations();
  UpdateDrag(state.position);
  return true;
}

std::shared_ptr<UIElement> InputManager::DropTarget(const std::shared_ptr<UIElement>& hit) const {
  for (const auto& element : RouteFrom(hit))
    if (element->AllowDrop()) return element;
  return nullptr;
}

void InputManager::RaiseDrag(const std::shared_ptr<UIElement>& target, DragEventArgs& args, DragEventKind kind) {
  args.OriginalSource(target);
  auto route = RouteFrom(target);
  switch (kind) {
    case DragEventKind::Enter:
      return Raise(route, args, &UIElement::DragEnter, &UIElement::OnDragEnter, &UIElement::AllowDrop);
    case DragEventKind::Over:
      return Raise(route, args, &UIElement::DragOver, &UIElement::OnDragOver, &UIElement::AllowDrop);
    case DragEventKind::Leave:
      return Raise(route, args, &UIElement::DragLeave, &UIElement::OnDragLeave, &UIElement::AllowDrop);
    case DragEventKind::Drop:
      return Raise(route, args, &UIElement::Drop, &UIElement::OnDrop, &UIElement::AllowDrop);
  }
}

void InputManager::UpdateDrag(Point position) {
  drag_->position = position;
  auto target = DropTarget(HitTarget(position));
  auto current = drag_->target.lock();
  if (current && !IsShown(current)) {
    // A target taken out of the window hears no leave; it simply stops being one.
    drag_->target.reset();
    drag_->visual.reset();
    drag_->accepted = DataPackageOperation::None;
    current = nullptr;
  }
  if (target != current) {
    LeaveTarget();
    if (!drag_ || !target) return;
    drag_->target = target;
    drag_->visual = std::make_shared<DragUIOverride>();
    DragEventArgs args(drag_->data, drag_->allowed, DataPackageOperation::None, drag_->visual, position);
    RaiseDrag(target, args, DragEventKind::Enter);
    if (drag_) drag_->accepted = args.AcceptedOperation() & drag_->allowed;
    return;
  }
  if (!target) return;
  DragEventArgs args(drag_->data, drag_->allowed, drag_->accepted, drag_->visual, position);
  RaiseDrag(target, args, DragEventKind::Over);
  if (drag_) drag_->accepted = args.AcceptedOperation() & drag_->allowed;
}

void InputManager::LeaveTarget() {
  auto target = drag_->target.lock();
  drag_->target.reset();
  drag_->visual.reset();
  drag_->accepted = DataPackageOperation::None;
  if (!IsShown(target)) return;
  DragEventArgs args(drag_->data, drag_->allowed, DataPackageOperation::None, nullptr, drag_->position);
  RaiseDrag(target, args, DragEventKind::Leave);
}

void InputManager::CancelDrag() {
  if (!drag_) return;
  LeaveTarget();
  auto drag = std::move(drag_);
  if (auto source = drag->source.lock()) source->OnDragCompleted(DataPackageOperation::None);
}

void InputManager::EndDrag(Point position) {
  if (position.X != drag_->position.X || position.Y != drag_->position.Y) UpdateDrag(position);
  if (!drag_) return;
  auto target = drag_->target.lock();
  if (!IsShown(target) || drag_->accepted == DataPackageOperation::None) return CancelDrag();
  auto drag = std::move(drag_);
  auto args = std::make_shared<DragEventArgs>(drag->data, drag->allowed, drag->accepted, nullptr, position);
  RaiseDrag(target, *args, DragEventKind::Drop);
  FinishDrop(std::move(args), drag->source);
}

Threading::Task<void> InputManager::FinishDrop(std::shared_ptr<DragEventArgs> args, std::weak_ptr<UIElement> source) {
  co_await args->WhenDeferralsCompleted();
  auto result = Resolve(args->AcceptedOperation(), args->AllowedOperations(), args->DataView()->RequestedOperation());
  if (auto element = source.lock()) element->OnDragCompleted(result);
}

// ---- keys and focus

VirtualKeyModifiers InputManager::Modifiers() const {
  auto held = [&](std::initializer_list<VirtualKey> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](VirtualKey key) { return keysDown_.contains(key); });
  };
  auto modifiers = reportedModifiers_;
  if (held({VirtualKey::Control, VirtualKey::LeftControl, VirtualKey::RightControl})) modifiers = modifiers | VirtualKeyModifiers::Control;
  if (held({VirtualKey::Menu, VirtualKey::LeftMenu, VirtualKey::RightMenu})) modifiers = modifiers | VirtualKeyModifiers::Menu;
  if (held({VirtualKey::Shift, VirtualKey::LeftShift, VirtualKey::RightShift})) modifiers = modifiers | VirtualKeyModifiers::Shift;
  if (held({VirtualKey::LeftWindows, VirtualKey::RightWindows})) modifiers = modifiers | VirtualKeyModifiers::Windows;
  return modifiers;
}

CoreVirtualKeyStates InputManager::GetKeyState(VirtualKey key) const {
  auto modifiers = Modifiers();
  bool down = keysDown_.contains(key) ||
              (key == VirtualKey::Control && HasFlag(modifiers, VirtualKeyModifiers::Control)) ||
              (key == VirtualKey::Shift && HasFlag(modifiers, VirtualKeyModifiers::Shift)) ||
              (key == VirtualKey::Menu && HasFlag(modifiers, VirtualKeyModifiers::Menu));
  auto states = down ? CoreVirtualKeyStates::Down : CoreVirtualKeyStates::None;
  if (keysLocked_.contains(key)) states = states | CoreVirtualKeyStates::Locked;
  return states;
}

void InputManager::KeyDown(VirtualKey key, std::uint32_t scanCode) {
  window_.VerifyAccess();
  bool wasDown = keysDown_.contains(key);
  keysDown_.insert(key);
  if (!wasDown && IsToggleKey(key) && !keysLocked_.erase(key)) keysLocked_.insert(key);
  RaiseKey(key, true, wasDown, Modifiers(), scanCode);
}

void InputManager::KeyUp(VirtualKey key, std::uint32_t scanCode) {
  window_.VerifyAccess();
  auto modifiers = Modifiers();
  bool wasDown = keysDown_.erase(key) > 0;
  RaiseKey(key, false, wasDown, modifiers, scanCode);
}

void InputManager::SetLockState(VirtualKey key, bool locked) {
  if (locked) keysLocked_.insert(key);
  else keysLocked_.erase(key);
}

std::vector<VirtualKey> InputManager::HeldKeys() const { return {keysDown_.begin(), keysDown_.end()}; }

std::vector<std::uint32_t> InputManager::HeldPointers() const {
  std::vector<std::uint32_t> held;
  for (const auto& [id, state] : pointers_)
    if (state.pointer.IsInContact) held.push_back(id);
  return held;
}

void InputManager::RaiseKey(VirtualKey key, bool down, bool wasDown, VirtualKeyModifiers modifiers, std::uint32_t scanCode) {
  CorePhysicalKeyStatus status;
  status.ScanCode = scanCode;
  status.WasKeyDown = down ? wasDown : true;
  status.IsKeyReleased = !down;
  status.IsMenuKeyDown = HasFlag(modifiers, VirtualKeyModifiers::Menu);
  if (down && key == VirtualKey::Escape && drag_) return CancelDrag();
  if (down && key == VirtualKey::Escape && DismissTopLayer()) return;
  auto target = KeyTarget();
  bool handled = false;
  if (target) {
    KeyRoutedEventArgs args(key, status, modifiers);
    args.OriginalSource(target);
    if (down) Raise(RouteFrom(target), args, &UIElement::KeyDown, &UIElement::OnKeyDown);
    else Raise(RouteFrom(target), args, &UIElement::KeyUp, &UIElement::OnKeyUp);
    handled = args.Handled();
  }
  KeyEventArgs windowArgs(key, status);
  if (down) window_.KeyDown(window_.shared_from_this(), windowArgs);
  else window_.KeyUp(window_.shared_from_this(), windowArgs);
  if (!down || handled || windowArgs.Handled()) return;
  if (key == VirtualKey::Escape) {
    RaiseBackRequested();
  } else if ((key == VirtualKey::Application || (key == VirtualKey::F10 && HasFlag(modifiers, VirtualKeyModifiers::Shift))) &&
             target) {
    OpenContextFlyout(RouteFrom(target), nullptr);
  }
}

std::shared_ptr<UIElement> InputManager::FocusedElement() const {
  auto focused = focused_.lock();
  return IsShown(focused) ? focused : nullptr;
}

bool InputManager::SetFocusedElement(const std::shared_ptr<UIElement>& element, FocusState state) {
  window_.VerifyAccess();
  auto previous = FocusedElement();
  if (element == previous) {
    if (element) element->focusState_ = state;
    return true;
  }
  if (element) {
    if (!IsShown(element) || !element->IsFocusable()) return false;
    auto route = RouteFrom(element);
    if (route.empty() || route.front() != element) return false;
    for (auto ancestor = element; ancestor; ancestor = ancestor->VisualParent())
      if (ancestor->Visibility() == Visibility::Collapsed) return false;
  }
  if (previous) {
    LosingFocusEventArgs args(previous, element, state);
    args.OriginalSource(previous);
    Raise(RouteFrom(previous), args, &UIElement::LosingFocus, &UIElement::OnLosingFocus);
    if (args.Cancel()) return false;
  }
  focused_ = element;
  if (previous) {
    // A composition in progress stays with the control it was typed into, and ends there.
    if (auto* receiver = dynamic_cast<TextInputReceiver*>(previous.get())) receiver->OnCompositionEnded();
    previous->focusState_ = FocusState::Unfocused;
    RoutedEventArgs args;
    args.OriginalSource(previous);
    Raise(RouteFrom(previous), args, &UIElement::LostFocus, &UIElement::OnLostFocus);
  }
  if (element) {
    element->focusState_ = state;
    RoutedEventArgs args;
    args.OriginalSource(element);
    Raise(RouteFrom(element), args, &UIElement::GotFocus, &UIElement::OnGotFocus);
  }
  FocusChanged();
  return true;
}

void InputManager::OnSubtreeDetached() {
  if (auto focused = focused_.lock(); focused && !IsShown(focused)) {
    focused_.reset();
    focused->focusState_ = FocusState::Unfocused;
    RoutedEventArgs args;
    args.OriginalSource(focused);
    Raise(RouteFrom(focused), args, &UIElement::LostFocus, &UIElement::OnLostFocus);
    FocusChanged();
  }
  for (auto& [id, state] : pointers_) {
    if (!IsShown(state.capture.lock())) state.capture.reset();
    std::erase_if(state.hover, [&](const auto& weak) { return !IsShown(weak.lock()); });
  }
  for (auto& manipulation : manipulations_)
    if (!IsShown(manipulation->container.lock())) manipulation->done = true;
}

namespace {
TextInputReceiver* FocusedReceiver(const std::shared_ptr<UIElement>& focused) {
  return dynamic_cast<TextInputReceiver*>(focused.get());
}
}  // namespace

void InputManager::CharacterReceived(std::string_view text) {
  if (auto receiver = FocusedReceiver(FocusedElement())) receiver->OnTextInput(text);
}

void InputManager::CompositionStarted() {}

void InputManager::CompositionChanged(std::string_view composed, int cursor) {
  if (auto receiver = FocusedReceiver(FocusedElement())) receiver->OnCompositionChanged(composed, cursor);
}

void InputManager::CompositionEnded() {
  if (auto receiver = FocusedReceiver(FocusedElement())) receiver->OnCompositionEnded();
}

bool InputManager::FocusTakesText() const { return FocusedReceiver(FocusedElement()) != nullptr; }

Rect InputManager::FocusedCaretRect() const {
  auto focused = FocusedElement();
  auto receiver = FocusedReceiver(focused);
  if (!receiver) return {};
  Rect caret = receiver->CaretRect();
  Point origin = focused->TransformToVisual(nullptr)->TransformPoint({caret.X, caret.Y});
  return {origin.X, origin.Y, caret.Width, caret.Height};
}

}  // namespace Platform::UI

