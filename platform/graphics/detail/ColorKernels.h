#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ColorMatrix.h"
#include "platform/graphics/PixelRegion.h"

namespace Platform::Graphics::detail {

// A colour matrix on straight values: each pixel un-premultiplied, transformed, clamped to 0…1
// and premultiplied again, rounded to nearest. Writes all of `out`, which covers `rect`.
void ColorMatrixPixels(const PixelRegion& in, Bitmap& out, const RectI& rect, const ColorMatrix& m);
// The same, one pixel at a time in the plain order of operations. The fast version (at every
// level of Simd.h) stays within 1 of it: under a matrix that at most scales alpha down it works
// on the premultiplied values without dividing.
void ColorMatrixPixelsReference(const PixelRegion& in, Bitmap& out, const RectI& rect,
                                const ColorMatrix& m);
std::uint32_t ColorMatrixPixel(std::uint32_t bgra, const ColorMatrix& m);

// A tone curve per colour channel on straight values: entry v of a table is what the straight
// 8-bit value v becomes. Alpha is kept.
struct ToneCurves {
  std::array<std::uint8_t, 256> r;
  std::array<std::uint8_t, 256> g;
  std::array<std::uint8_t, 256> b;
};
// The table of a curve over 0…1, clamped and rounded.
template <class Curve>
std::array<std::uint8_t, 256> CurveTable(const Curve& curve);
void ToneCurvePixels(const PixelRegion& in, Bitmap& out, const RectI& rect, const ToneCurves& curves);

// Alpha-only pixels as colour ones: black with that alpha.
void AlphaToBgra(const Bitmap& alpha, const RectI& from, Bitmap& out);

}  // namespace Platform::Graphics::detail

#include <algorithm>
#include <cmath>

template <class Curve>
std::array<std::uint8_t, 256> Platform::Graphics::detail::CurveTable(const Curve& curve) {
  std::array<std::uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    const double y = curve(v / 255.0);
    table[v] = static_cast<std::uint8_t>(std::lround(std::clamp(std::isnan(y) ? 0.0 : y, 0.0, 1.0) * 255));
  }
  return table;
}
