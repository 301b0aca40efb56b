#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics {

// How many pixels of an effect's output one DIP spans; effects take sizes and offsets in DIPs.
struct EffectScale {
  float x = 1;
  float y = 1;
  friend bool operator==(const EffectScale&, const EffectScale&) = default;
};

// Premultiplied BGRA pixels over `rect` of an effect's pixel space, transparent everywhere else.
// Any pixel of the bitmap outside `rect` is transparent too. The bitmap may be an effect's
// cached output or an input bitmap itself: never write to it.
struct PixelRegion {
  std::shared_ptr<const Bitmap> bitmap;  // none when nothing is visible
  PointI origin;                         // where the bitmap's pixel (0, 0) lies
  RectI rect;                            // the valid part, inside the bitmap

  bool IsEmpty() const { return !bitmap || rect.IsEmpty(); }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return bitmap && x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
  }
  // Pixel (x, y), which must lie inside `rect`.
  const std::uint8_t* At(std::int32_t x, std::int32_t y) const {
    return bitmap->Bits() + std::size_t{bitmap->Stride()} * static_cast<std::size_t>(y - origin.y) +
           4 * static_cast<std::size_t>(x - origin.x);
  }
  // The pixel's four bytes as one little-endian word (B lowest), 0 outside `rect`.
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const {
    if (!Contains(x, y)) return 0;
    std::uint32_t p;
    std::memcpy(&p, At(x, y), 4);
    return p;
  }
};

}  // namespace Platform::Graphics
