/*
 * Finds the focused element by asking a window's input manager; called without a window it uses
 * the current one, and returns null if there is none.
 */
#include "platform/ui/FocusManager.h"

#include "platform/ui/InputManager.h"
#include "platform/ui/Window.h"

namespace Platform::UI {

std::shared_ptr<UIElement> FocusManager::GetFocusedElement() {
  auto window = Window::Current();
  return window ? GetFocusedElement(*window) : nullptr;
}

std::shared_ptr<UIElement> FocusManager::GetFocusedElement(Window& window) { return window.Input().FocusedElement(); }

}  // namespace Platform::UI
