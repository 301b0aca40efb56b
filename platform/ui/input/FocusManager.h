#pragma once

#include <memory>

namespace Platform::UI {

class UIElement;
class Window;

class FocusManager {
 public:
  // The focused element of the calling thread's current window; null when nothing has the focus.
  static std::shared_ptr<UIElement> GetFocusedElement();
  static std::shared_ptr<UIElement> GetFocusedElement(Window& window);
};

}  // namespace Platform::UI
