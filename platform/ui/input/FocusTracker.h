#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/input/FocusState.h"

namespace Platform::UI {

class UIElement;
class Window;

// The element that has a window's focus: moving it raises losing (which may cancel), lost and got
// focus, and the text a person types or composes goes to it when it takes text. Part of
// InputManager.
class FocusTracker {
 public:
  // `changed` is raised after the focus moved.
  FocusTracker(Window& window, Runtime::Event<>& changed) : window_(window), changed_(changed) {}

  std::shared_ptr<UIElement> FocusedElement() const;
  // Moves the focus to `element` (null: nowhere). False when the element cannot take it or a
  // LosingFocus handler cancelled the move.
  bool SetFocusedElement(const std::shared_ptr<UIElement>& element, FocusState state);
  // The focused element left the window: it loses the focus, and nothing has it.
  void OnSubtreeDetached();

  void CharacterReceived(std::string_view text);
  void CompositionChanged(std::string_view composed, int cursor);
  void CompositionEnded();
  bool FocusTakesText() const;
  Rect FocusedCaretRect() const;

 private:
  Window& window_;
  Runtime::Event<>& changed_;
  std::weak_ptr<UIElement> focused_;
};

}  // namespace Platform::UI
