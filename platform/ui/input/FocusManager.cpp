/*
 * Finds the focused element through the window's input; without a window argument it takes the
 * current one, and gives null when there is none.
 */
#include "platform/ui/input/FocusManager.h"

#include "platform/ui/input/InputManager.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

std::shared_ptr<UIElement> FocusManager::GetFocusedElement() {
  auto window = Window::Current();
  return window ? GetFocusedElement(*window) : nullptr;
}

std::shared_ptr<UIElement> FocusManager::GetFocusedElement(Window& window) { return window.Input().FocusedElement(); }

}  // namespace Platform::UI
