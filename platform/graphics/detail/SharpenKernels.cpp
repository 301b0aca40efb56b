/*
 * Sharpens a region by pushing each colour channel away from its 3×3 blur. The fast path splits a
 * row into edge columns, done by SharpenPixel, and inner columns, handed to the active vector
 * kernel. The reference path runs SharpenPixel everywhere, so both share its arithmetic at the
 * edges and the kernels must match it byte for byte.
 */
#include "platform/graphics/detail/SharpenKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/detail/Neighbourhood.h"
#include "platform/graphics/detail/SimdKernels.h"

namespace Platform::Graphics::detail {
namespace {

void SharpenPixel(const Window3x3::Cells& window, std::uint8_t* out, float amount, float threshold) {
  const int alpha = window.At(0, 0, 3);
  for (int c = 0; c < 3; ++c) {
    int blur = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      const int wy = dy == 0 ? 2 : 1;
      // The weights 1 2 1, 2 4 2, 1 2 1 add up to 16. With a centre of 100 among neighbours of 80,
      // blur is 1360 and the difference 240; an amount of 0.5 gives 107.5, stored as 108.
      blur += wy * (window.At(-1, dy, c) + 2 * window.At(0, dy, c) + window.At(1, dy, c));
    }
    const int centre = window.At(0, 0, c);
    const int difference = 16 * centre - blur;  // in sixteenths
    const float v = std::abs(difference) > threshold ? centre + amount * difference / 16 : float(centre);
    out[c] = static_cast<std::uint8_t>(std::clamp(RoundHalfAway(v), 0L, long{alpha}));
  }
  out[3] = static_cast<std::uint8_t>(alpha);
}

}  // namespace

void SharpenPixels(const PixelRegion& in, Bitmap& output, const RectI& rect, float amount, float threshold) {
  if (in.IsEmpty()) {
    WindowRows(in, output, rect, [](const Window3x3::Cells&, std::uint8_t*) {});
    return;
  }
  // Fetched once, before the threads start, so that every row uses the same kernel.
  const auto span = Kernels().sharpenSpan;
  // Columns whose neighbours on both sides lie inside the region need no edge: the kernels take them.
  const std::int32_t innerLeft = std::max(rect.left, in.rect.left + 1);
  const std::int32_t innerRight = std::min(rect.right, in.rect.right - 1);
  RenderThreads::For(rect.top, rect.bottom, 8, [&](std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y < y1; ++y) {
      std::uint8_t* row = OutputRow(output, rect, y);
      const Window3x3 window(in, y);
      std::int32_t x = rect.left;
      // `x` is shared by this lambda and the kernel call, each going on where the other stopped.
      // What the kernel leaves undone falls to the last call, as does the whole row when there are
      // no inner columns.
      const auto plainUpTo = [&](std::int32_t end) {
        for (; x < end; ++x) SharpenPixel(window.Around(x), row + 4 * std::size_t(x - rect.left), amount, threshold);
      };
      if (innerLeft < innerRight) {
        plainUpTo(innerLeft);
        const Window3x3::Cells first = window.Around(x);
        const std::uint8_t* const rows[3] = {first.pixel[0][0], first.pixel[1][0], first.pixel[2][0]};
        x += span(rows, row + 4 * std::size_t(x - rect.left), innerRight - x, amount, threshold);
      }
      plainUpTo(rect.right);
    }
  });
}

void SharpenPixelsReference(const PixelRegion& in, Bitmap& output, const RectI& rect, float amount, float threshold) {
  WindowRows(in, output, rect, [&](const Window3x3::Cells& window, std::uint8_t* out) {
    SharpenPixel(window, out, amount, threshold);
  });
}

}  // namespace Platform::Graphics::detail
