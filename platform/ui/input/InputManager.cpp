/*
 * Turns a window's pointer, wheel, key and text input into element events, focus moves and
 * gestures. Presses, moves, releases and wheel turns update the layout and the PointerState kept
 * under the pointer's id, and unless a popup or a drag claims the input, they hit test, refresh
 * the hover and raise the event on the capturing or hit element. The press recorded in that state
 * lets later moves and the release decide between tap, drag and manipulation. Keys pass from drag
 * and popups to the target element, then the window, then built-in defaults. Text and focus are
 * left to focus_.
 */
#include "platform/ui/input/InputManager.h"

#include <algorithm>

#include "platform/ui/core/UIElement.h"
#include "platform/ui/input/InputRoute.h"
#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/popups/FlyoutBase.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

enum class PointerEventKind { Pressed, Moved, Released, Canceled, WheelChanged, Entered, Exited, CaptureLost };

namespace {

using Route = InputRoute::Route;
template <class Args>
using EventOf = InputRoute::EventOf<Args>;
template <class Args>
using HandlerOf = InputRoute::HandlerOf<Args>;

// Keeps the held flag and the kind of the latest change in step. Buttons without a flag here only
// report Other, so AnyButton doesn't count them.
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

}  // namespace

// The parts get callbacks rather than copies, so manipulations_ reads a pointer's latest position
// and dragDrop_ hit tests against the popups open at that moment.
InputManager::InputManager(Window& window)
    : window_(window),
      popups_(window),
      manipulations_(window, [this](std::uint32_t id) { return pointers_[id].position; }),
      dragDrop_(window, [this](Point position) { return popups_.HitTarget(position); }),
      focus_(window, FocusChanged) {}
InputManager::~InputManager() = default;

Threading::Milliseconds InputManager::Now() const { return window_.Now(); }

bool InputManager::IsShown(const std::shared_ptr<UIElement>& element) const { return InputRoute::IsShown(element, window_); }

// ---- pointers

InputManager::PointerState& InputManager::StateOf(const PointerInput& input) {
  // The first input with an id creates its state. Later ones overwrite only what the device
  // reports each time; held buttons, capture, hover and the recorded press stay.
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

std::shared_ptr<UIElement> InputManager::HitTarget(Point position) const { return popups_.HitTarget(position); }

void InputManager::RaiseBackRequested() {
  BackRequestedEventArgs args;
  window_.BackRequested(window_.shared_from_this(), args);
}

bool InputManager::OpenContextFlyout(const std::vector<std::shared_ptr<UIElement>>& route, const Point* position) {
  // The first element on the route with a flyout wins, so an inner one hides those of its
  // ancestors. The flyout is placed at the position in that element's own coordinates, or at the
  // element when there is no position, as for keys.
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
  // Capture redirects events only while the capturing element is shown; after that they go to the
  // element under the pointer again.
  auto captured = state.capture.lock();
  return IsShown(captured) ? captured : hit;
}

// Entered, Exited and CaptureLost concern one element and go to it alone; the other kinds travel
// its route. A null source, such as a pointer over nothing, raises nothing.
void InputManager::RaisePointer(const PointerState& state, const std::shared_ptr<UIElement>& source,
                                PointerEventKind kind) {
  if (!source) return;
  PointerRoutedEventArgs args(PointOf(state), state.pointer, Modifiers());
  args.OriginalSource(source);
  auto direct = [&](EventOf<PointerRoutedEventArgs> event, HandlerOf<PointerRoutedEventArgs> handler) {
    auto route = InputRoute::From(source);
    // The event is dropped when the source's route doesn't begin at the source, since it would
    // then reach an element it wasn't meant for.
    if (!route.empty() && route.front() == source) InputRoute::Raise(Route{source}, args, event, handler);
  };
  auto routed = [&](EventOf<PointerRoutedEventArgs> event, HandlerOf<PointerRoutedEventArgs> handler) {
    InputRoute::Raise(InputRoute::From(source), args, event, handler);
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

// Compares the chain of elements under the pointer with the last one and raises only the
// difference. Going from Button, Grid, Root to Text, Grid, Root exits Button and enters Text,
// while Grid and Root hear nothing.
void InputManager::UpdateHover(PointerState& state, const std::shared_ptr<UIElement>& hit) {
  Route now;
  for (auto element = hit; element; element = element->VisualParent()) now.push_back(element);
  Route before;
  for (const auto& weak : state.hover)
    if (auto element = weak.lock()) before.push_back(element);
  // Stored before the events go out, so a handler that leads back here compares with the new chain
  // and doesn't repeat them.
  state.hover.assign(now.begin(), now.end());
  for (const auto& element : before)
    if (std::find(now.begin(), now.end(), element) == now.end()) RaisePointer(state, element, PointerEventKind::Exited);
  // Exits run from the innermost element outwards; entering runs in reverse, so a parent hears it
  // before its child.
  for (auto element = now.rbegin(); element != now.rend(); ++element)
    if (std::find(before.begin(), before.end(), *element) == before.end())
      RaisePointer(state, *element, PointerEventKind::Entered);
}

void InputManager::Exit(PointerState& state) {
  // The list is emptied first, so a second call finds nothing left to exit.
  auto hover = std::exchange(state.hover, {});
  for (const auto& weak : hover)
    if (auto element = weak.lock()) RaisePointer(state, element, PointerEventKind::Exited);
}

void InputManager::FocusFrom(const std::shared_ptr<UIElement>& hit) {
  // The nearest focusable element gets the one attempt, even if the move is then cancelled. When
  // there is none, the focus stays where it was.
  for (auto element = hit; element; element = element->VisualParent()) {
    if (element->IsFocusable()) {
      SetFocusedElement(element, FocusState::Pointer);
      return;
    }
  }
}

void InputManager::PointerPressed(const PointerInput& input) {
  // Hit testing needs positions that match the current tree, so pending layout is done first.
  window_.UpdateLayout();
  if (input.Button == PointerButton::XButton1) {
    // Nothing below an open dialog goes back.
    if (!window_.Popups().HasModal()) RaiseBackRequested();
    return;
  }
  auto& state = StateOf(input);
  // Must be read before IsInContact is set below; it tells a new contact from a further button on
  // one that is already down.
  bool firstContact = !state.pointer.IsInContact;
  SetButton(state.buttons, input.Button, true);
  state.pointer.IsInContact = true;
  // A press that light dismisses is hidden from the elements together with the rest of its
  // contact, up to the release. The flag is tested first, so another button pressed meanwhile
  // doesn't dismiss again.
  if (state.swallowed || popups_.LightDismiss(input.Position)) {
    state.swallowed = true;
    return;
  }
  auto hit = HitTarget(input.Position);
  UpdateHover(state, hit);
  RaisePointer(state, EventTarget(state, hit), PointerEventKind::Pressed);
  // Focus moves after the event whether or not a handler marked it handled, and follows the
  // element hit, not the one that has the capture.
  FocusFrom(hit);
  // Only the first button of a contact sets up a gesture. With left held, pressing right raises
  // PointerPressed, but pressButton stays Left and the press position is unchanged.
  if (firstContact) {
    state.pressed = hit != nullptr;
    state.moved = false;
    state.pressTarget = hit;
    state.pressPosition = input.Position;
    state.pressTime = Now();
    state.pressButton = input.Button;
    state.dragTried = false;
    if (input.Button == PointerButton::Left)
      manipulations_.Begin(input.PointerId, state.pointer.PointerDeviceType, state.position, hit);
  }
  manipulations_.Prune();
}

void InputManager::PointerMoved(const PointerInput& input) {
  window_.UpdateLayout();
  auto& state = StateOf(input);
  if (state.swallowed) return;
  // While this pointer drags, elements get drag events in place of PointerMoved, and hover isn't
  // updated.
  if (dragDrop_.IsDraggedBy(input.PointerId)) return dragDrop_.Update(input.Position);
  state.buttons.PointerUpdateKind = PointerUpdateKind::Other;
  auto hit = HitTarget(input.Position);
  UpdateHover(state, hit);
  RaisePointer(state, EventTarget(state, hit), PointerEventKind::Moved);
  double distance = InputThresholds::Distance(state.pressPosition, input.Position);
  // Once set, moved stays set until the next first contact, so going out past the slop and coming
  // back no longer makes a tap.
  if (state.pressed && !state.moved && distance > InputThresholds::TapSlop(input.DeviceType)) state.moved = true;
  if (state.pressed && !state.dragTried && state.pressButton == PointerButton::Left && !dragDrop_.IsActive() &&
      distance > InputThresholds::DragThreshold(input.DeviceType)) {
    // Marked before the attempt, so a press that no source takes up isn't offered again on each
    // further move.
    state.dragTried = true;
    if (TryStartDrag(state)) return;
  }
  manipulations_.Update(input.PointerId);
  manipulations_.Prune();
}

void InputManager::PointerReleased(const PointerInput& input) {
  window_.UpdateLayout();
  if (input.Button == PointerButton::XButton1) return;
  auto& state = StateOf(input);
  SetButton(state.buttons, input.Button, false);
  // Touch and pen contact ends with the release. A mouse stays in contact while a left, right or
  // middle button is held: with left and right down, releasing right keeps it in contact.
  state.pointer.IsInContact = input.DeviceType == PointerDeviceType::Mouse && AnyButton(state.buttons);
  // The end of a dismissing contact raises no event. With several mouse buttons down it stays
  // swallowed until the last one is up.
  if (state.swallowed) {
    if (state.pointer.IsInContact) return;
    state.swallowed = false;
    state.pressed = false;
    if (input.DeviceType != PointerDeviceType::Mouse) pointers_.erase(input.PointerId);
    return;
  }
  if (dragDrop_.IsDraggedBy(input.PointerId)) {
    // Only the button that began the press drops; releasing another one during the drag goes
    // unheard.
    if (input.Button == state.pressButton) {
      state.pressed = false;
      dragDrop_.End(input.Position);
    }
  } else {
    auto hit = HitTarget(input.Position);
    UpdateHover(state, hit);
    RaisePointer(state, EventTarget(state, hit), PointerEventKind::Released);
    // A release of some other button leaves the gesture running. Clearing pressed first means that
    // one press gives at most one tap.
    if (state.pressed && input.Button == state.pressButton) {
      state.pressed = false;
      if (!state.moved) RecognizeTap(state);
    }
  }
  if (input.Button == PointerButton::Left) manipulations_.RemoveContact(input.PointerId);
  // Capture ends with the contact, after PointerReleased, so the capturing element still hears the
  // release. A mouse keeps its state because it goes on hovering.
  if (!state.pointer.IsInContact) {
    LoseCapture(state);
    if (input.DeviceType != PointerDeviceType::Mouse) {
      // A lifted finger or pen is gone from the screen.
      Exit(state);
      pointers_.erase(input.PointerId);
    }
  }
  manipulations_.Prune();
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
  // The state outlives this event; without the reset, points built from it for later moves would
  // still carry the wheel delta.
  state.buttons.MouseWheelDelta = 0;
  state.buttons.IsHorizontalMouseWheel = false;
}

void InputManager::PointerCanceled(std::uint32_t pointerId) {
  window_.VerifyAccess();
  auto found = pointers_.find(pointerId);
  if (found == pointers_.end()) return;
  auto& state = found->second;
  if (dragDrop_.IsDraggedBy(pointerId)) dragDrop_.Cancel();
  // A cancel brings no position, so the innermost element hovered last stands in for a hit test.
  // It has to be read before Exit empties the list.
  std::shared_ptr<UIElement> under = state.hover.empty() ? nullptr : state.hover.front().lock();
  // Contact and press are cleared before the event, so its handlers cannot capture this pointer
  // and no tap follows.
  state.pointer.IsInContact = false;
  state.pressed = false;
  RaisePointer(state, EventTarget(state, under), PointerEventKind::Canceled);
  manipulations_.RemoveContact(pointerId);
  LoseCapture(state);
  Exit(state);
  // Last, because state refers into this map entry.
  pointers_.erase(pointerId);
  manipulations_.Prune();
}

void InputManager::PointerLeft(std::uint32_t pointerId) {
  window_.VerifyAccess();
  auto found = pointers_.find(pointerId);
  // Only the hover ends; the entry stays with its buttons and capture, so a captured pointer can
  // leave and come back.
  if (found != pointers_.end()) Exit(found->second);
}

void InputManager::RecognizeTap(PointerState& state) {
  auto target = state.pressTarget.lock();
  // The element pressed may have left the window since, in which case the tap is lost.
  if (!IsShown(target)) return;
  auto device = state.pointer.PointerDeviceType;
  auto now = Now();
  auto route = InputRoute::From(target);
  // Touch and pen have no right button in hand, so a press held for at least HoldTime counts as a
  // right tap. It is decided on release, not while the press is still held.
  bool held = device != PointerDeviceType::Mouse && now - state.pressTime >= InputThresholds::HoldTime;
  if (state.pressButton == PointerButton::Right || held) {
    // A right tap between two left taps keeps them from pairing up as a double tap.
    lastTap_.valid = false;
    RightTappedRoutedEventArgs args(state.position, device);
    args.OriginalSource(target);
    InputRoute::Raise(route, args, &UIElement::RightTapped, &UIElement::OnRightTapped, &UIElement::IsRightTapEnabled);
    if (!args.Handled()) OpenContextFlyout(route, &state.position);
    return;
  }
  if (state.pressButton != PointerButton::Left) return;
  // The second tap must come from the same kind of device, soon and close enough; the elements
  // tapped aren't compared. It raises only DoubleTapped, since the first already raised Tapped.
  if (lastTap_.valid && lastTap_.device == device && now - lastTap_.time <= InputThresholds::DoubleTapTime &&
      InputThresholds::Distance(lastTap_.position, state.position) <= InputThresholds::DoubleTapDistance(device)) {
    // Three quick taps give Tapped, DoubleTapped, Tapped: the third has no valid predecessor and
    // starts over.
    lastTap_.valid = false;
    DoubleTappedRoutedEventArgs args(state.position, device);
    args.OriginalSource(target);
    InputRoute::Raise(route, args, &UIElement::DoubleTapped, &UIElement::OnDoubleTapped, &UIElement::IsDoubleTapEnabled);
    return;
  }
  lastTap_ = {target, state.position, now, device, true};
  TappedRoutedEventArgs args(state.position, device);
  args.OriginalSource(target);
  InputRoute::Raise(route, args, &UIElement::Tapped, &UIElement::OnTapped, &UIElement::IsTapEnabled);
}

// ---- capture

bool InputManager::Capture(const std::shared_ptr<UIElement>& element, const Pointer& pointer) {
  auto found = pointers_.find(pointer.PointerId);
  // Capture needs a known pointer that is in contact, so a mouse that only hovers cannot be
  // captured.
  if (!element || found == pointers_.end() || !found->second.pointer.IsInContact) return false;
  auto& state = found->second;
  auto previous = state.capture.lock();
  if (previous == element) return true;
  // The new capture is in place before the old element hears of its loss, so its handler already
  // finds the pointer redirected.
  state.capture = element;
  if (IsShown(previous)) RaisePointer(state, previous, PointerEventKind::CaptureLost);
  return true;
}

void InputManager::ReleaseCapture(UIElement& element, std::uint32_t pointerId) {
  auto found = pointers_.find(pointerId);
  // An element can give up only its own capture; a call from any other changes nothing.
  if (found != pointers_.end() && found->second.capture.lock().get() == &element) LoseCapture(found->second);
}

void InputManager::ReleaseCaptures(UIElement& element) {
  for (auto& [id, state] : pointers_)
    if (state.capture.lock().get() == &element) LoseCapture(state);
}

void InputManager::LoseCapture(PointerState& state) {
  auto previous = state.capture.lock();
  // Reset before the event, so events raised from within the CaptureLost handler no longer go to
  // this element.
  state.capture.reset();
  if (IsShown(previous)) RaisePointer(state, previous, PointerEventKind::CaptureLost);
}

// ---- drag and drop

std::optional<InputManager::DragView> InputManager::CurrentDrag() const { return dragDrop_.Current(); }

bool InputManager::TryStartDrag(PointerState& state) {
  auto id = state.pointer.PointerId;
  // The drag is offered to the element that was pressed, not to the one the pointer has reached by
  // now.
  if (!dragDrop_.TryStart(state.pressTarget.lock(), state.pressPosition, id, state.position)) return false;
  // The pointer now belongs to the drag: no tap, capture or manipulation goes on under it.
  state.moved = true;
  LoseCapture(state);
  manipulations_.Abandon(id);
  manipulations_.Prune();
  // The target under the pointer hears DragEnter at once instead of waiting for the next move.
  dragDrop_.Update(state.position);
  return true;
}

// ---- keys and focus

VirtualKeyModifiers InputManager::Modifiers() const { return keys_.Modifiers(); }

CoreVirtualKeyStates InputManager::GetKeyState(VirtualKey key) const { return keys_.GetKeyState(key); }

void InputManager::KeyDown(VirtualKey key, std::uint32_t scanCode) {
  window_.VerifyAccess();
  // Press reports whether the key was already down, which is how handlers tell a repeat from a
  // first press. Modifiers are read after it, so they include the effect of this key.
  bool wasDown = keys_.Press(key);
  RaiseKey(key, true, wasDown, Modifiers(), scanCode);
}

void InputManager::KeyUp(VirtualKey key, std::uint32_t scanCode) {
  window_.VerifyAccess();
  // Read before Release, so the event carries the modifiers as they were while the key was still
  // held.
  auto modifiers = Modifiers();
  bool wasDown = keys_.Release(key);
  RaiseKey(key, false, wasDown, modifiers, scanCode);
}

void InputManager::SetLockState(VirtualKey key, bool locked) { keys_.SetLockState(key, locked); }

std::vector<VirtualKey> InputManager::HeldKeys() const { return keys_.HeldKeys(); }

std::vector<std::uint32_t> InputManager::HeldPointers() const {
  std::vector<std::uint32_t> held;
  for (const auto& [id, state] : pointers_)
    if (state.pointer.IsInContact) held.push_back(id);
  return held;
}

// Runs a key through its takers in order: a drag and then the top popup layer for Escape, the
// target element, the window, and last the defaults for Back and the context flyout.
void InputManager::RaiseKey(VirtualKey key, bool down, bool wasDown, VirtualKeyModifiers modifiers, std::uint32_t scanCode) {
  CorePhysicalKeyStatus status;
  status.ScanCode = scanCode;
  // A release always reports that the key was down; only a press uses the tracked value.
  status.WasKeyDown = down ? wasDown : true;
  status.IsKeyReleased = !down;
  status.IsMenuKeyDown = HasFlag(modifiers, VirtualKeyModifiers::Menu);
  // Escape ends one thing at a time. With a drag running over an open popup, the first press
  // cancels the drag and the popup stays; neither the elements nor the window hear that KeyDown.
  if (down && key == VirtualKey::Escape && dragDrop_.IsActive()) return dragDrop_.Cancel();
  if (down && key == VirtualKey::Escape && popups_.DismissTopLayer()) return;
  // The popups choose the target from the focused element. There may be none, and the window still
  // gets the key.
  auto target = popups_.KeyTarget(FocusedElement());
  bool handled = false;
  if (target) {
    KeyRoutedEventArgs args(key, status, modifiers);
    args.OriginalSource(target);
    if (down) InputRoute::Raise(InputRoute::From(target), args, &UIElement::KeyDown, &UIElement::OnKeyDown);
    else InputRoute::Raise(InputRoute::From(target), args, &UIElement::KeyUp, &UIElement::OnKeyUp);
    handled = args.Handled();
  }
  // The window event is raised even when an element handled the key, and its own Handled flag
  // counts beside the element's.
  KeyEventArgs windowArgs(key, status);
  if (down) window_.KeyDown(window_.shared_from_this(), windowArgs);
  else window_.KeyUp(window_.shared_from_this(), windowArgs);
  // Defaults run on the press only, and only when neither an element nor the window handled it.
  if (!down || handled || windowArgs.Handled()) return;
  if (key == VirtualKey::Escape) {
    RaiseBackRequested();
  } else if ((key == VirtualKey::Application || (key == VirtualKey::F10 && HasFlag(modifiers, VirtualKeyModifiers::Shift))) &&
             target) {
    // No position is given, so the flyout opens at the element and not where the pointer happens
    // to be.
    OpenContextFlyout(InputRoute::From(target), nullptr);
  }
}

std::shared_ptr<UIElement> InputManager::FocusedElement() const { return focus_.FocusedElement(); }

bool InputManager::SetFocusedElement(const std::shared_ptr<UIElement>& element, FocusState state) {
  window_.VerifyAccess();
  return focus_.SetFocusedElement(element, state);
}

void InputManager::OnSubtreeDetached() {
  focus_.OnSubtreeDetached();
  for (auto& [id, state] : pointers_) {
    // A detached element loses capture and hover silently: neither CaptureLost nor Exited is
    // raised on it. The recorded press target stays, as RecognizeTap checks it again on release.
    if (!IsShown(state.capture.lock())) state.capture.reset();
    std::erase_if(state.hover, [&](const auto& weak) { return !IsShown(weak.lock()); });
  }
  manipulations_.OnSubtreeDetached();
}

void InputManager::CharacterReceived(std::string_view text) { focus_.CharacterReceived(text); }

void InputManager::CompositionStarted() {}

void InputManager::CompositionChanged(std::string_view composed, int cursor) { focus_.CompositionChanged(composed, cursor); }

void InputManager::CompositionEnded() { focus_.CompositionEnded(); }

bool InputManager::FocusTakesText() const { return focus_.FocusTakesText(); }

Rect InputManager::FocusedCaretRect() const { return focus_.FocusedCaretRect(); }

}  // namespace Platform::UI
