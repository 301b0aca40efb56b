#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/threading/Task.h"
#include "platform/ui/media/ImageSource.h"

namespace Platform::UI {

class UIElement;

// A picture of an element as the window would draw it. An element that is not shown is measured
// and arranged at its desired size first. Without a size the picture has the element's size in
// device pixels (at the display's scale when the element is shown, else one pixel per view pixel);
// with one side given the other keeps the element's aspect; with both, that size.
class RenderTargetBitmap : public ImageSource {
 public:
  RenderTargetBitmap() = default;

  Threading::Task<void> RenderAsync(std::shared_ptr<UIElement> element);
  // 0 for a side leaves it to the aspect (or to the element's size when both are 0). A negative
  // side fails with an argument-out-of-range error.
  Threading::Task<void> RenderAsync(std::shared_ptr<UIElement> element, int scaledWidth, int scaledHeight);

  int PixelWidth() const { return bitmap_ ? static_cast<int>(bitmap_->PixelSize().width) : 0; }
  int PixelHeight() const { return bitmap_ ? static_cast<int>(bitmap_->PixelSize().height) : 0; }
  // A copy of the pixels: premultiplied B, G, R, A, rows back to back; empty before a render.
  Threading::Task<std::vector<std::uint8_t>> GetPixelsAsync() const;

  // The last picture; none before the first render.
  const std::shared_ptr<Graphics::Bitmap>& Bitmap() const noexcept { return bitmap_; }

 private:
  std::shared_ptr<Graphics::Bitmap> bitmap_;
};

}  // namespace Platform::UI
