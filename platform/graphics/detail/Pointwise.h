#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelRegion.h"
#include "platform/graphics/RenderThreads.h"

namespace Platform::Graphics::detail {

// std::lround (halves away from zero) without the library call, which cost more than the kernels
// around it: the same result wherever a long holds it.
template <class Real>
inline long RoundHalfAway(Real v) {
  const long whole = static_cast<long>(v);  // toward zero
  const Real rest = v - static_cast<Real>(whole);  // exact: the fraction of v
  return whole + (rest >= Real(0.5)) - (rest <= Real(-0.5));
}

inline std::uint8_t* OutputRow(Bitmap& out, const RectI& rect, std::int32_t y) {
  return out.Bits() + std::size_t{out.Stride()} * static_cast<std::size_t>(y - rect.top);
}

inline void FillPixels(std::uint8_t* row, std::int32_t count, std::uint32_t pixel) {
  for (std::int32_t i = 0; i < count; ++i) std::memcpy(row + 4 * i, &pixel, 4);
}

// Runs `span(source, destination, count)` over the pixels of `rect` that `in` covers, row by row
// on RenderThreads, and writes `outside` (what the kernel makes of a transparent pixel)
// everywhere else.
template <class Span>
void PointwiseRows(const PixelRegion& in, Bitmap& out, const RectI& rect, std::uint32_t outside,
                   const Span& span) {
  RenderThreads::For(rect.top, rect.bottom, 8, [&](std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y < y1; ++y) {
      std::uint8_t* row = OutputRow(out, rect, y);
      const bool rowCovered = !in.IsEmpty() && y >= in.rect.top && y < in.rect.bottom;
      const std::int32_t x0 = rowCovered ? std::clamp(in.rect.left, rect.left, rect.right) : rect.right;
      const std::int32_t x1 = rowCovered ? std::clamp(in.rect.right, x0, rect.right) : rect.right;
      FillPixels(row, x0 - rect.left, outside);
      if (x1 > x0) span(in.At(x0, y), row + 4 * std::size_t(x0 - rect.left), x1 - x0);
      FillPixels(row + 4 * std::size_t(x1 - rect.left), rect.right - x1, outside);
    }
  });
}

}  // namespace Platform::Graphics::detail

namespace Platform::Graphics::detail {

// `count` pixels of `region` from (x, y): in place when the region covers them all, otherwise
// copied into `scratch` (room for `count` pixels) with transparent pixels where it does not.
inline const std::uint8_t* RowPixels(const PixelRegion& region, std::int32_t x, std::int32_t y,
                                     std::int32_t count, std::uint8_t* scratch) {
  const bool rowInside = !region.IsEmpty() && y >= region.rect.top && y < region.rect.bottom;
  if (rowInside && x >= region.rect.left && x + count <= region.rect.right) return region.At(x, y);
  std::memset(scratch, 0, 4 * std::size_t(count));
  if (!rowInside) return scratch;
  const std::int32_t from = std::max(x, region.rect.left), to = std::min(x + count, region.rect.right);
  if (to > from) std::memcpy(scratch + 4 * std::size_t(from - x), region.At(from, y), 4 * std::size_t(to - from));
  return scratch;
}

}  // namespace Platform::Graphics::detail
