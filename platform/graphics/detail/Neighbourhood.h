#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics/PixelRegion.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/Pointwise.h"

namespace Platform::Graphics::detail {

// The 3×3 pixels around each pixel of a row, the region's edge pixels standing in beyond it.
class Window3x3 {
 public:
  Window3x3(const PixelRegion& in, std::int32_t y) : in_(in) {
    for (int k = 0; k < 3; ++k) rows_[k] = std::clamp(y - 1 + k, in.rect.top, in.rect.bottom - 1);
  }
  // Channel c of the pixel at (x + dx, row y + dy), dx and dy in −1…1.
  int At(std::int32_t x, int dx, int dy, int c) const {
    return in_.At(std::clamp(x + dx, in_.rect.left, in_.rect.right - 1), rows_[dy + 1])[c];
  }

 private:
  const PixelRegion& in_;
  std::int32_t rows_[3];
};

// Calls `pixel(window, x, out)` for every pixel of `rect` on RenderThreads, `out` pointing at
// its four bytes in `output`; all transparent when the input is empty.
template <class PerPixel>
void WindowRows(const PixelRegion& in, Bitmap& output, const RectI& rect, const PerPixel& pixel) {
  RenderThreads::For(rect.top, rect.bottom, 8, [&](std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y < y1; ++y) {
      std::uint8_t* row = OutputRow(output, rect, y);
      if (in.IsEmpty()) {
        std::memset(row, 0, 4 * std::size_t(rect.Width()));
        continue;
      }
      const Window3x3 window(in, y);
      for (std::int32_t x = rect.left; x < rect.right; ++x) pixel(window, x, row + 4 * std::size_t(x - rect.left));
    }
  });
}

}  // namespace Platform::Graphics::detail
