#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/graphics/PixelRegion.h"

// Pixel access shared by the engine's custom effect kernels. Positions are continuous, in the
// effect's pixel space, with pixel centres at i + 0.5. Everything is on the stack: kernels call
// these once or twice per pixel.
namespace Inkora::detail {

// Premultiplied B, G, R, A in 0…255.
struct Color4 {
  float c[4] = {0, 0, 0, 0};
};

// What a sample sees beyond the picture's rectangle.
enum class Edge {
  Transparent,  // nothing: the picture fades out over its last half pixel
  Clamp,        // the edge pixels repeated
  Wrap,         // the picture repeated (only across; rows still need Clamp or Transparent)
};

inline bool AllFinite(std::span<const float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// atan2 within 1e-5 radians, several times faster than the library's: the kernels turn angles
// into picture positions, where that is far below a pixel. A classic minimax odd polynomial on
// [0, 1], the other octants by symmetry.
inline float FastAtan2(float y, float x) {
  const float ax = std::abs(x), ay = std::abs(y);
  const float big = std::max(ax, ay);
  if (big == 0) return 0;
  const float t = std::min(ax, ay) / big, t2 = t * t;
  float a = t * (0.99997726f +
                 t2 * (-0.33262347f + t2 * (0.19354346f + t2 * (-0.11643287f + t2 * (0.05265332f + t2 * -0.01172120f)))));
  constexpr float kHalfPi = 1.57079632679f, kPi = 3.14159265359f;
  if (ay > ax) a = kHalfPi - a;
  if (x < 0) a = kPi - a;
  return y < 0 ? -a : a;
}

inline void StorePixel(std::uint8_t* row, std::int32_t index, std::uint32_t pixel) {
  std::memcpy(row + 4 * std::size_t(index), &pixel, 4);
}

inline void StoreColor(std::uint8_t* row, std::int32_t index, const Color4& color) {
  std::uint8_t* out = row + 4 * std::size_t(index);
  const float a = std::clamp(color.c[3], 0.0f, 255.0f);
  out[3] = static_cast<std::uint8_t>(a + 0.5f);
  // A colour channel never exceeds alpha, so rounding cannot make an invalid premultiplied pixel.
  for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::clamp(color.c[k], 0.0f, a) + 0.5f);
}

// Copies input 0 into the output row wherever the input has pixels; transparent elsewhere.
inline void CopyRow(const Platform::Graphics::PixelRegion& in, const Platform::Graphics::RectI& output,
                    std::int32_t y, std::uint8_t* row) {
  for (std::int32_t x = output.left; x < output.right; ++x) StorePixel(row, x - output.left, in.Pixel(x, y));
}

// The two neighbouring columns (or rows) a bilinear sample at `v` reads, local to a picture
// `count` pixels long (count ≥ 1), and the weight of the second; -1 for one that is transparent.
struct SamplePair {
  std::int32_t first, second;
  float weight;
};

[[gnu::always_inline]] inline SamplePair PairAt(float v, std::int32_t count, Edge edge) {
  const auto n = static_cast<float>(count);
  switch (edge) {
    case Edge::Clamp:
      v = std::clamp(v, 0.5f, n - 0.5f);
      break;
    case Edge::Wrap:
      if (v < 0 || v >= n) v -= std::floor(v / n) * n;
      // Far out, float steps are coarser than the picture: any column will do.
      if (!(v >= 0 && v < n)) v = 0;
      break;
    case Edge::Transparent:
      // Beyond the last half pixel nothing of the picture reaches; also keeps the index in range.
      if (!(v > -0.5f && v < n + 0.5f)) return {-1, -1, 0};
      break;
  }
  const float p = v - 0.5f, f = std::floor(p);
  auto i = static_cast<std::int32_t>(f);
  SamplePair pair{i, i + 1, p - f};
  if (edge == Edge::Wrap) {
    if (pair.first < 0) pair.first += count;
    if (pair.second >= count) pair.second -= count;
  } else if (edge == Edge::Clamp) {
    pair.first = std::max(pair.first, 0);
    pair.second = std::min(pair.second, count - 1);
  } else {
    if (pair.first < 0 || pair.first >= count) pair.first = -1;
    if (pair.second < 0 || pair.second >= count) pair.second = -1;
  }
  return pair;
}

// Bilinear sample of `in` at (x, y). Positions that are not finite give transparent. Forced
// inline, with PairAt: the compiler left them as calls, which cost more than the sampling.
[[gnu::always_inline]] inline Color4 Bilinear(const Platform::Graphics::PixelRegion& in, float x, float y, Edge edgeX, Edge edgeY) {
  Color4 result;
  if (in.IsEmpty() || !std::isfinite(x) || !std::isfinite(y)) return result;
  const Platform::Graphics::RectI& r = in.rect;
  const SamplePair cols = PairAt(x - static_cast<float>(r.left), static_cast<std::int32_t>(r.Width()), edgeX);
  const SamplePair rows = PairAt(y - static_cast<float>(r.top), static_cast<std::int32_t>(r.Height()), edgeY);
  const std::int32_t cx[2] = {cols.first, cols.second}, ry[2] = {rows.first, rows.second};
  const float wx[2] = {1 - cols.weight, cols.weight}, wy[2] = {1 - rows.weight, rows.weight};
  for (int j = 0; j < 2; ++j) {
    if (ry[j] < 0 || wy[j] == 0) continue;
    const std::uint8_t* line = in.At(r.left, r.top + ry[j]);
    for (int i = 0; i < 2; ++i) {
      if (cx[i] < 0 || wx[i] == 0) continue;
      const std::uint8_t* p = line + 4 * std::size_t(cx[i]);
      const float w = wx[i] * wy[j];
      for (int k = 0; k < 4; ++k) result.c[k] += w * p[k];
    }
  }
  return result;
}

}  // namespace Inkora::detail
