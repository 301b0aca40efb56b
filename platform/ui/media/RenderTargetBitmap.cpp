/*
 * Draws an element into a bitmap and hands out copies of the pixels. RenderAsync first brings the
 * layout up to date, then derives the pixel size, draws, and replaces the kept bitmap, which
 * GetPixelsAsync reads.
 */
#include "platform/ui/media/RenderTargetBitmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/window/DisplayInformation.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {

std::uint32_t Pixels(double length) {
  return static_cast<std::uint32_t>(std::clamp(std::round(length), 0.0, double{Graphics::Bitmap::MaximumSize}));
}

}  // namespace

Threading::Task<void> RenderTargetBitmap::RenderAsync(std::shared_ptr<UIElement> element) {
  return RenderAsync(std::move(element), 0, 0);
}

Threading::Task<void> RenderTargetBitmap::RenderAsync(std::shared_ptr<UIElement> element, int scaledWidth,
                                                      int scaledHeight) {
  if (!element) throw Runtime::ArgumentNullException("element");
  if (scaledWidth < 0) throw Runtime::ArgumentOutOfRangeException("scaledWidth");
  if (scaledHeight < 0) throw Runtime::ArgumentOutOfRangeException("scaledHeight");
  Window* window = element->OwnerWindow();
  if (!window) {
    // Without a window nothing bounds the element, so it is measured in endless space.
    const double free = std::numeric_limits<double>::infinity();
    element->Measure({free, free});
    element->Arrange({Point(), element->DesiredSize()});
  } else {
    element->UpdateLayout();
  }
  const double scale = window ? window->Display()->RawPixelsPerViewPixel() : 1.0;
  // Valid only after the layout above.
  const Size size = element->RenderSize();
  std::uint32_t width = Pixels(size.Width * scale), height = Pixels(size.Height * scale);
  if (scaledWidth > 0 && scaledHeight > 0) {
    width = Pixels(scaledWidth);
    height = Pixels(scaledHeight);
  } else if (scaledWidth > 0) {
    // A 200x100 element with a scaledWidth of 50 gets 50 * 100 / 200 = 25 rows. An element of no
    // width gets 0 instead of a division by 0.
    height = size.Width > 0 ? Pixels(scaledWidth * size.Height / size.Width) : 0;
    width = Pixels(scaledWidth);
  } else if (scaledHeight > 0) {
    width = size.Height > 0 ? Pixels(scaledHeight * size.Width / size.Height) : 0;
    height = Pixels(scaledHeight);
  }
  auto bitmap = Graphics::Bitmap::Create({width, height});
  // An empty size skips the drawing, yet the empty bitmap still replaces the last one.
  if (width > 0 && height > 0 && size.Width > 0 && size.Height > 0) {
    ElementRenderer renderer;
    // The factors come from the rounded size, so the element fills the bitmap exactly. They may
    // differ: 200x100 drawn into 50x50 uses 0.25 and 0.5.
    renderer.Draw(*element, bitmap, width / size.Width, height / size.Height);
  }
  // Stored last, so a drawing that throws leaves the earlier picture in place.
  bitmap_ = std::move(bitmap);
  co_return;
}

Threading::Task<std::vector<std::uint8_t>> RenderTargetBitmap::GetPixelsAsync() const {
  std::vector<std::uint8_t> bytes;
  if (bitmap_) {
    const auto size = bitmap_->PixelSize();
    const std::size_t row = std::size_t{size.width} * 4;
    bytes.resize(row * size.height);
    // Copied row by row because the stride may exceed the row's bytes; the result has no padding.
    for (std::uint32_t y = 0; y < size.height; ++y)
      std::copy_n(bitmap_->Bits() + std::size_t{y} * bitmap_->Stride(), row, bytes.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  co_return bytes;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::RenderTargetBitmap) { type.Base<Platform::UI::ImageSource>(); }
