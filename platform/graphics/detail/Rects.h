/*
 * Combines, grows and shifts whole-pixel rectangles and converts them to and from DIPs.
 * Coordinates that are moved or scaled are worked out in double and pass through ClampToInt, so
 * overflow and NaN end as bounded integers. An intersection or a conversion that comes out empty
 * is returned as the default rectangle.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/graphics/PixelRegion.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics::detail {

inline RectI Intersect(const RectI& a, const RectI& b) {
  const RectI r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
  return r.IsEmpty() ? RectI{} : r;
}

// An empty side is left out instead of merged, since its coordinates would otherwise stretch the
// bounds.
inline RectI Union(const RectI& a, const RectI& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

inline bool Contains(const RectI& outer, const RectI& inner) {
  return inner.IsEmpty() || (inner.left >= outer.left && inner.top >= outer.top &&
                             inner.right <= outer.right && inner.bottom <= outer.bottom);
}

// The cast truncates toward zero, so PixelsCovering floors or ceils first. The clamp keeps the
// cast defined, and NaN needs its own test because std::clamp would pass it through.
inline std::int32_t ClampToInt(double v) {
  constexpr double kLimit = 1 << 30;
  if (std::isnan(v)) return 0;
  return static_cast<std::int32_t>(std::clamp(v, -kLimit, kLimit));
}

// Grown by dx and dy on each side; empty stays empty.
inline RectI Inflate(const RectI& r, std::int32_t dx, std::int32_t dy) {
  if (r.IsEmpty()) return r;
  return {ClampToInt(static_cast<double>(r.left) - dx), ClampToInt(static_cast<double>(r.top) - dy),
          ClampToInt(static_cast<double>(r.right) + dx), ClampToInt(static_cast<double>(r.bottom) + dy)};
}

inline RectI Offset(const RectI& r, std::int32_t dx, std::int32_t dy) {
  if (r.IsEmpty()) return r;
  return {ClampToInt(static_cast<double>(r.left) + dx), ClampToInt(static_cast<double>(r.top) + dy),
          ClampToInt(static_cast<double>(r.right) + dx), ClampToInt(static_cast<double>(r.bottom) + dy)};
}

// Whole pixels covering a rectangle of DIPs at `scale`; a hair of slack keeps DIPs that came
// from whole pixels on them.
inline RectI PixelsCovering(const RectF& dips, const EffectScale& scale) {
  // At scale 1.5, pixel 10 becomes about 6.6666665 DIPs as a float, which scales back to
  // 9.9999998: floor alone gives 9, with the slack it gives 10. The right and bottom edges err the
  // other way, so there it is subtracted.
  constexpr double kSlack = 1e-3;
  if (dips.IsEmpty()) return {};
  const RectI r{ClampToInt(std::floor(static_cast<double>(dips.left) * scale.x + kSlack)),
                ClampToInt(std::floor(static_cast<double>(dips.top) * scale.y + kSlack)),
                ClampToInt(std::ceil(static_cast<double>(dips.right) * scale.x - kSlack)),
                ClampToInt(std::ceil(static_cast<double>(dips.bottom) * scale.y - kSlack))};
  return r.IsEmpty() ? RectI{} : r;
}

// Divides in double and rounds to float only once; both scale factors must be non-zero.
inline RectF DipsOf(const RectI& pixels, const EffectScale& scale) {
  if (pixels.IsEmpty()) return {};
  return {static_cast<float>(pixels.left / static_cast<double>(scale.x)),
          static_cast<float>(pixels.top / static_cast<double>(scale.y)),
          static_cast<float>(pixels.right / static_cast<double>(scale.x)),
          static_cast<float>(pixels.bottom / static_cast<double>(scale.y))};
}

}  // namespace Platform::Graphics::detail
