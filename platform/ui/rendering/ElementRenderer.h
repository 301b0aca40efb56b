#pragma once

#include <memory>
#include <span>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/core/Rect.h"

namespace Platform::UI {

class UIElement;
class Window;

// Draws element trees through the graphics layer's device context into premultiplied BGRA
// bitmaps: what a window shows, what a render-target bitmap captures, what a printed page holds.
//
// `scale` is device pixels per view pixel. A region is a list of rectangles in view coordinates
// (window coordinates, or the drawn element's own for a subtree): only the target's pixels inside
// it are replaced, and they come out exactly as a drawing of everything would give them; the rest
// of the target keeps what it held. Without a region the whole target is cleared and drawn.
//
// Keep one renderer per window: it keeps what it made for drawing (text layouts, decoded
// pictures as bitmaps, the coverage of texts and shapes) between frames, within a budget. One
// thread at a time, the elements' own.
class ElementRenderer {
 public:
  ElementRenderer();
  ~ElementRenderer();
  ElementRenderer(const ElementRenderer&) = delete;
  ElementRenderer& operator=(const ElementRenderer&) = delete;

  // `element` and everything below it, its own top-left corner at the target's origin: its
  // layout offset and render transform are left out, its opacity and clip are not.
  void Draw(UIElement& element, const std::shared_ptr<Graphics::Bitmap>& target, double scale = 1);
  void DrawRegion(UIElement& element, const std::shared_ptr<Graphics::Bitmap>& target, double scale,
                  std::span<const Rect> region);

  // The window's visual roots, bottom first: the content, then the popup layer.
  void Draw(Window& window, const std::shared_ptr<Graphics::Bitmap>& target, double scale = 1);
  void DrawRegion(Window& window, const std::shared_ptr<Graphics::Bitmap>& target, double scale,
                  std::span<const Rect> region);

  // A subtree at different scales across and down, for a picture of a given size.
  void Draw(UIElement& element, const std::shared_ptr<Graphics::Bitmap>& target, double scaleX, double scaleY);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Platform::UI
