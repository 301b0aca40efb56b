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
  // The nine pixels around one: the edge is worked out once per pixel, not per neighbour and
  // channel.
  struct Cells {
    const std::uint8_t* pixel[3][3];  // [dy + 1][dx + 1]
    // Channel c of the pixel at (x + dx, y + dy), dx and dy in −1…1.
    int At(int dx, int dy, int c) const { return pixel[dy + 1][dx + 1][c]; }
  };

  Window3x3(const PixelRegion& in, std::int32_t y) : in_(in) {
    for (int k = 0; k < 3; ++k) {
      const std::int32_t row = std::clamp(y - 1 + k, in.rect.top, in.rect.bottom - 1);
      rows_[k] = in.At(in.rect.left, row);
    }
  }
  Cells Around(std::int32_t x) const {
    const std::int32_t last = in_.rect.right - 1;
    std::size_t column[3];
    for (int k = 0; k < 3; ++k) column[k] = 4 * std::size_t(std::clamp(x - 1 + k, in_.rect.left, last) - in_.rect.left);
    Cells cells;
    for (int dy = 0; dy < 3; ++dy) {
      for (int dx = 0; dx < 3; ++dx) cells.pixel[dy][dx] = rows_[dy] + column[dx];
    }
    return cells;
  }

 private:
  const PixelRegion& in_;
  const std::uint8_t* rows_[3];
};

// Calls `pixel(cells, out)` for every pixel of `rect` on RenderThreads, `out` pointing at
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
      for (std::int32_t x = rect.left; x < rect.right; ++x) pixel(window.Around(x), row + 4 * std::size_t(x - rect.left));
    }
  });
}

}  // namespace Platform::Graphics::detail
