#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/threading/Clock.h"
#include "platform/ui/input/DataPackage.h"
#include "platform/ui/input/DragDropController.h"
#include "platform/ui/input/FocusState.h"
#include "platform/ui/input/FocusTracker.h"
#include "platform/ui/input/KeyboardState.h"
#include "platform/ui/input/ManipulationRecognizer.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/core/Orientation.h"
#include "platform/ui/input/Pointer.h"
#include "platform/ui/input/PointerInput.h"
#include "platform/ui/input/PointerPoint.h"
#include "platform/ui/input/PopupLayerInput.h"
#include "platform/ui/input/VirtualKey.h"

namespace Platform::UI {

class UIElement;
class Window;

enum class PointerEventKind;

// Turns the window's raw input into element events: pointer events routed from the element under
// the pointer (or the one that captured it), enter and exit, taps and manipulations
// (InputThresholds), keys routed from the focused element, and the focus itself.
//
// A manipulation belongs to the first element, from the one under the contact up, whose
// ManipulationMode is neither None nor System: its container. Its events are routed from the
// element under the contact. It starts once a contact moves beyond the tap slop; the first delta
// then carries the whole movement since the press, so the deltas add up to the contacts' path.
// A second contact on the same container joins in and brings scale and rotation.
//
// A drag starts when a left press or a contact on a drag source moves past the drag threshold; it
// takes the pointer over (no pointer events, taps or manipulations) until the release drops or
// Escape cancels. The target is the first element that allows drops, from the one under the
// pointer up.
class InputManager {
 public:
  explicit InputManager(Window& window);
  ~InputManager();
  InputManager(const InputManager&) = delete;
  InputManager& operator=(const InputManager&) = delete;

  void PointerPressed(const PointerInput& input);
  void PointerMoved(const PointerInput& input);
  void PointerReleased(const PointerInput& input);
  // `delta` as PointerPointProperties::MouseWheelDelta has it, for a wheel of that orientation.
  void PointerWheelChanged(const PointerInput& input, std::int32_t delta, Orientation wheel = Orientation::Vertical);
  // The host lost the pointer (a touch cancelled by the system).
  void PointerCanceled(std::uint32_t pointerId);
  // A hovering mouse left the window.
  void PointerLeft(std::uint32_t pointerId);

  // `scanCode` is the keyboard's own code for the key, where the host knows it.
  void KeyDown(VirtualKey key, std::uint32_t scanCode = 0);
  void KeyUp(VirtualKey key, std::uint32_t scanCode = 0);
  VirtualKeyModifiers Modifiers() const;
  CoreVirtualKeyStates GetKeyState(VirtualKey key) const;
  // The host's report of a lock key's state, which may have changed while the window was not
  // listening.
  void SetLockState(VirtualKey key, bool locked);
  // The modifiers the desktop reports held at an input event; they count with the keys held.
  void SetReportedModifiers(VirtualKeyModifiers held) { keys_.SetReportedModifiers(held); }
  // What is still held, for a host that must let go of it when the window loses the keyboard.
  std::vector<VirtualKey> HeldKeys() const;
  std::vector<std::uint32_t> HeldPointers() const;

  // Committed text and an input method's composition, for the focused text control; ignored
  // when the focus is elsewhere.
  void CharacterReceived(std::string_view text);
  void CompositionStarted();
  void CompositionChanged(std::string_view composed, int cursor);
  void CompositionEnded();
  // The focused text control's caret in window coordinates; empty when none has the focus.
  Rect FocusedCaretRect() const;
  // A text control has the focus: the host's input method listens only then.
  bool FocusTakesText() const;
  // Raised after the focus moved.
  Runtime::Event<> FocusChanged;

  std::shared_ptr<UIElement> FocusedElement() const;
  // Moves the focus to `element` (null: nowhere). False when the element cannot take it or a
  // LosingFocus handler cancelled the move.
  bool SetFocusedElement(const std::shared_ptr<UIElement>& element, FocusState state);

  // The drag in progress as its visual shows it; empty when none.
  using DragView = DragDropController::View;
  std::optional<DragView> CurrentDrag() const;

  // Backing UIElement's capture calls.
  bool Capture(const std::shared_ptr<UIElement>& element, const Pointer& pointer);
  void ReleaseCapture(UIElement& element, std::uint32_t pointerId);
  void ReleaseCaptures(UIElement& element);
  // Forgets focus, captures, hovering and manipulations of elements no longer shown.
  void OnSubtreeDetached();

 private:
  struct PointerState {
    Pointer pointer;
    Point position;
    PointerPointProperties buttons;
    // The element under the pointer, then its ancestors.
    std::vector<std::weak_ptr<UIElement>> hover;
    std::weak_ptr<UIElement> capture;
    // The press being recognised: a tap until it moves beyond the slop.
    bool pressed = false;
    bool moved = false;
    std::weak_ptr<UIElement> pressTarget;
    Point pressPosition;
    Threading::Milliseconds pressTime{0};
    PointerButton pressButton = PointerButton::None;
    // The press closed light-dismissed layers: it goes no further, nor does its release.
    bool swallowed = false;
    // The press has been offered as a drag once.
    bool dragTried = false;
  };

  PointerState& StateOf(const PointerInput& input);
  PointerPoint PointOf(const PointerState& state) const;
  std::shared_ptr<UIElement> HitTarget(Point position) const;
  void RaiseBackRequested();
  static bool OpenContextFlyout(const std::vector<std::shared_ptr<UIElement>>& route, const Point* position);
  std::shared_ptr<UIElement> EventTarget(const PointerState& state, const std::shared_ptr<UIElement>& hit) const;
  void RaisePointer(const PointerState& state, const std::shared_ptr<UIElement>& source, PointerEventKind kind);
  void UpdateHover(PointerState& state, const std::shared_ptr<UIElement>& hit);
  void Exit(PointerState& state);
  void FocusFrom(const std::shared_ptr<UIElement>& hit);
  void RecognizeTap(PointerState& state);
  bool TryStartDrag(PointerState& state);
  bool IsShown(const std::shared_ptr<UIElement>& element) const;

  void RaiseKey(VirtualKey key, bool down, bool wasDown, VirtualKeyModifiers modifiers, std::uint32_t scanCode);
  void LoseCapture(PointerState& state);
  Threading::Milliseconds Now() const;

  Window& window_;
  std::map<std::uint32_t, PointerState> pointers_;
  PopupLayerInput popups_;
  ManipulationRecognizer manipulations_;
  DragDropController dragDrop_;
  KeyboardState keys_;
  FocusTracker focus_;

  struct LastTap {
    std::weak_ptr<UIElement> target;
    Point position;
    Threading::Milliseconds time{0};
    PointerDeviceType device = PointerDeviceType::Mouse;
    bool valid = false;
  } lastTap_;
};

}  // namespace Platform::UI
