#pragma once

#include <cstddef>
#include <memory>

#include "platform/ui/core/Point.h"

namespace Platform::UI {

class UIElement;
class Window;

// How input meets a window's popup layers, from the top down over its content: an open dialog
// takes every press and key, a light-dismiss layer closes at a press outside it (letting it
// through to the element it names, if any), and Escape dismisses the layer on top. Part of
// InputManager.
class PopupLayerInput {
 public:
  explicit PopupLayerInput(Window& window) : window_(window) {}

  // The element a press at `position` reaches; none when a layer stops it.
  std::shared_ptr<UIElement> HitTarget(Point position) const { return HitFrom(0, position); }
  // Closes the light-dismissed layers a press at `position` misses; true when the press goes no
  // further.
  bool LightDismiss(Point position);
  // Escape for the open dialog, flyout or light-dismiss popup on top; true when one took it.
  bool DismissTopLayer();
  // Where keys go: the focused element, or the open dialog when the focus is outside it.
  std::shared_ptr<UIElement> KeyTarget(const std::shared_ptr<UIElement>& focused) const;

 private:
  // The hit from the `layer`-th layer from the top down, then the content.
  std::shared_ptr<UIElement> HitFrom(std::size_t layer, Point position) const;

  Window& window_;
};

}  // namespace Platform::UI
