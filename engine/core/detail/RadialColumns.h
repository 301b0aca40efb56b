#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/core/detail/FixedTaps.h"
#include "engine/core/detail/KernelPixels.h"
#include "platform/graphics/EffectDefinition.h"
#include "platform/graphics/PixelRegion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The radial stretch's columns as every instruction-set level computes them: the baseline's
// four-lane and one-pixel steps, which the wider levels also take where their groups do not fit.
namespace Inkora::detail::radial {

using Platform::Graphics::PixelRegion;
using Platform::Graphics::RectI;

#if defined(__SSE2__)
// log2 x for x > 0 on four lanes, from the mantissa in [√½, √2) by the atanh series.
[[gnu::always_inline]] inline __m128 Log2Lanes(__m128 x) {
  x = _mm_max_ps(x, _mm_set1_ps(std::numeric_limits<float>::min()));
  const __m128i bits = _mm_castps_si128(x);
  __m128i whole = _mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127));
  __m128 m = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(0x3F800000)));
  const __m128 high = _mm_cmpgt_ps(m, _mm_set1_ps(1.41421356f));
  m = _mm_or_ps(_mm_and_ps(high, _mm_mul_ps(m, _mm_set1_ps(0.5f))), _mm_andnot_ps(high, m));
  whole = _mm_sub_epi32(whole, _mm_castps_si128(high));  // a true mask is -1
  const __m128 one = _mm_set1_ps(1);
  const __m128 s = _mm_div_ps(_mm_sub_ps(m, one), _mm_add_ps(m, one)), s2 = _mm_mul_ps(s, s);
  __m128 series = _mm_mul_ps(s2, _mm_set1_ps(1 / 11.0f));
  series = _mm_mul_ps(s2, _mm_add_ps(_mm_set1_ps(1 / 9.0f), series));
  series = _mm_mul_ps(s2, _mm_add_ps(_mm_set1_ps(1 / 7.0f), series));
  series = _mm_mul_ps(s2, _mm_add_ps(_mm_set1_ps(1 / 5.0f), series));
  series = _mm_mul_ps(s2, _mm_add_ps(_mm_set1_ps(1 / 3.0f), series));
  // ln m = 2s(1 + series); log2 m = that × log2(e).
  const __m128 log2m = _mm_mul_ps(_mm_mul_ps(s, _mm_add_ps(one, series)), _mm_set1_ps(2.88539008f));
  return _mm_add_ps(_mm_cvtepi32_ps(whole), log2m);
}

// 2^y on four lanes, y held to ±126: its nearest whole power and a Taylor polynomial on [-½, ½].
[[gnu::always_inline]] inline __m128 Exp2Lanes(__m128 y) {
  y = _mm_max_ps(_mm_min_ps(y, _mm_set1_ps(126)), _mm_set1_ps(-126));
  const __m128 one = _mm_set1_ps(1);
  const __m128i n = _mm_cvtps_epi32(y);
  const __m128 f = _mm_mul_ps(_mm_sub_ps(y, _mm_cvtepi32_ps(n)), _mm_set1_ps(0.693147181f));
  __m128 p = _mm_add_ps(_mm_set1_ps(1 / 720.0f), _mm_mul_ps(f, _mm_set1_ps(1 / 5040.0f)));
  p = _mm_add_ps(_mm_set1_ps(1 / 120.0f), _mm_mul_ps(f, p));
  p = _mm_add_ps(_mm_set1_ps(1 / 24.0f), _mm_mul_ps(f, p));
  p = _mm_add_ps(_mm_set1_ps(1 / 6.0f), _mm_mul_ps(f, p));
  p = _mm_add_ps(_mm_set1_ps(0.5f), _mm_mul_ps(f, p));
  p = _mm_add_ps(one, _mm_mul_ps(f, p));
  p = _mm_add_ps(one, _mm_mul_ps(f, p));
  return _mm_mul_ps(p, _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(n, _mm_set1_epi32(127)), 23)));
}

// x^e for 0 < x < 1 and e > 0 on four lanes as 2^(e × log2 x), within a few parts in 10^7: far
// below a pixel where it places samples, and several times faster than the library's pow.
// log2 from the mantissa in [√½, √2) by the atanh series, 2^y from its nearest whole power and a
// Taylor polynomial on [-½, ½].
[[gnu::always_inline]] inline __m128 PowLanes(__m128 x, __m128 e) { return Exp2Lanes(_mm_mul_ps(e, Log2Lanes(x))); }

// sin x for 0 ≤ x ≤ π on four lanes: x folded onto [0, π/2] by sin x = sin(π - x), then the odd
// Taylor polynomial to x¹¹, within 1e-7 there.
[[gnu::always_inline]] inline __m128 SinLanes(__m128 x) {
  const __m128 y = _mm_min_ps(x, _mm_sub_ps(_mm_set1_ps(std::numbers::pi_v<float>), x)), y2 = _mm_mul_ps(y, y);
  __m128 p = _mm_mul_ps(y2, _mm_set1_ps(-1 / 39916800.0f));
  p = _mm_mul_ps(y2, _mm_add_ps(_mm_set1_ps(1 / 362880.0f), p));
  p = _mm_mul_ps(y2, _mm_add_ps(_mm_set1_ps(-1 / 5040.0f), p));
  p = _mm_mul_ps(y2, _mm_add_ps(_mm_set1_ps(1 / 120.0f), p));
  p = _mm_mul_ps(y2, _mm_add_ps(_mm_set1_ps(-1 / 6.0f), p));
  return _mm_mul_ps(y, _mm_add_ps(_mm_set1_ps(1), p));
}

// One lane of PowLanes, Log2Lanes and Exp2Lanes: the same bits wherever a pixel is computed.
inline float FastPow(float x, float e) { return _mm_cvtss_f32(PowLanes(_mm_set1_ps(x), _mm_set1_ps(e))); }
inline float FastLog2(float x) { return _mm_cvtss_f32(Log2Lanes(_mm_set1_ps(x))); }
inline float FastExp2(float y) { return _mm_cvtss_f32(Exp2Lanes(_mm_set1_ps(y))); }
// One lane of SinLanes.
inline float FastSin(float x) { return _mm_cvtss_f32(SinLanes(_mm_set1_ps(x))); }
#else
inline float FastPow(float x, float e) { return std::pow(x, e); }
inline float FastLog2(float x) { return std::log2(x); }
inline float FastExp2(float y) { return std::exp2(y); }
inline float FastSin(float x) { return std::sin(x); }
#endif

// The sector the stretch applies to; a sweep of 0 is all round.
struct Sector {
  float start;
  float sweep;

  Sector(float angle1, float angle2) : start(angle1), sweep(Wrapped(angle2 - angle1)) {}

  static float Wrapped(float degrees) { return degrees - 360 * std::floor(degrees / 360); }

  // How much of the stretch applies in direction (dx, dy): 1 all round, else a sine bump over
  // the sector, 0 outside it.
  float Weight(float dx, float dy) const {
    if (sweep == 0) return 1;
    const float into = Wrapped(FastAtan2(dy, dx) * (180 / std::numbers::pi_v<float>) - start);
    return into > sweep ? 0 : FastSin(std::numbers::pi_v<float> * into / sweep);
  }
};

// All round, a pixel at u = (r / radius)² inside the circle samples along its ray at
// u^((depth - 1) / 2) times its own distance. That factor is read from a table made once per
// render, linearly between nodes, instead of a power per pixel; near the centre, where the curve
// grows too steep for the table, the power is taken. Both stay far below a pixel where they place
// the sample. The nodes span the u the output reaches: a circle reaching far past the picture
// keeps every pixel at small u, where nodes spread over all of 0 … 1 would leave nearly every
// pixel to the power. The curve is the same at any scale (u^h = U^h (u / U)^h), and a node's
// error, times the distance it moves a sample, is no larger than over 0 … 1.
struct AlongTable {
  static constexpr std::int32_t Nodes = 8192;
  static constexpr float Direct = 64.0f / Nodes;
  float inverseRadius2 = 0;
  float half = 0;  // (depth - 1) / 2
  float scale = Nodes;  // nodes per unit of u: Nodes over the largest u reached, at most 1
  float direct = Direct;  // below this u the power is taken: Direct of that largest u
  std::vector<float> values;  // at u = i / scale, i = 0 … Nodes
  // Per node below the last, its value and the step to the next (values[i + 1] - values[i], the
  // same float the interpolation takes), side by side: one 64-bit read a lane for wide kernels.
  std::vector<float> steps;

  // Over a sector the power's exponent changes with the direction: the table then holds
  // half × log2 u, and a pixel samples at 2^(weight × that) times its own distance.
  bool logarithmic = false;
  // The directions a degree or more inside the part of the circle a sector leaves alone: where
  // (dx, dy)'s angle from (outsideX, outsideY) has a cosine above `outsideCos`. Wide kernels copy
  // groups lying wholly there without working out their weights, which would all be 0.
  bool outsideKnown = false;
  float outsideX = 0, outsideY = 0, outsideCos = 0;
  // The sector's weight by direction, read at a cheap stand-in for the angle: going round from
  // +x through +y, (|dy| / (|dx| + |dy|)) per quadrant laid end to end over 0 … 4. Nodes every
  // 4 / WeightNodes, each with its value and the step to the next, side by side; node
  // WeightNodes is node 0 again. The weight's kinks at the sector's edges move it by far less
  // than a pixel's worth.
  static constexpr std::int32_t WeightNodes = 4096;
  std::vector<float> weights;

  // Where (dx, dy) lies on 0 … 4, times WeightNodes / 4.
  static float DirectionAt(float dx, float dy) {
    const float ax = std::fabs(dx), ay = std::fabs(dy), sum = ax + ay;
    const float t = sum > 0 ? ay / sum : 0;
    const float p = dy >= 0 ? (dx >= 0 ? t : 2 - t) : (dx < 0 ? 2 + t : 4 - t);
    return p * (WeightNodes / 4);
  }
  float WeightAt(float dx, float dy) const {
    const float d = DirectionAt(dx, dy);
    const auto i = static_cast<std::int32_t>(d);
    const float f = d - static_cast<float>(i);
    return weights[2 * static_cast<std::size_t>(i)] + f * weights[2 * static_cast<std::size_t>(i) + 1];
  }

  float Interpolated(float u) const {
    const float t = u * scale;
    const auto i = static_cast<std::int32_t>(t);
    const float f = t - static_cast<float>(i);
    const float a = values[static_cast<std::size_t>(i)], b = values[static_cast<std::size_t>(i) + 1];
    return a + f * (b - a);
  }
  float Along(float u) const { return u < direct ? FastPow(u, half) : Interpolated(u); }
  float Logarithm(float u) const { return u < direct ? half * FastLog2(u) : Interpolated(u); }
};

// What every column of one row shares.
struct RowSetup {
  const PixelRegion& in;
  const RectI& out;
  const SourceRow& source;
  const AlongTable* table;  // all round
  const AlongTable* logs;   // over a sector
  Sector sector;
  float cx, cy, radius, depth, sx, sy, dy;
};

// Column x, pixel by pixel.
[[gnu::always_inline]] inline void OneColumn(const RowSetup& s, std::int32_t x, std::uint8_t* row) {
  const float dx = PixelCentre(x, s.sx) - s.cx, dy = s.dy;
  if (s.table) {
    const float u = (dx * dx + dy * dy) * s.table->inverseRadius2;
    if (!(u < 1 && u > 0)) {
      StorePixel(row, x - s.out.left, s.source.Pixel(x));
      return;
    }
    const float along = s.table->Along(u);
    StorePixel(row, x - s.out.left, FixedBilinear(s.in, (s.cx + dx * along) * s.sx, (s.cy + dy * along) * s.sy));
    return;
  }
  if (s.logs) {
    const float u = (dx * dx + dy * dy) * s.logs->inverseRadius2;
    const float weight = u < 1 && u > 0 ? s.logs->WeightAt(dx, dy) : 0;
    if (weight == 0) {
      StorePixel(row, x - s.out.left, s.source.Pixel(x));
      return;
    }
    const float along = FastExp2(weight * s.logs->Logarithm(u));
    StorePixel(row, x - s.out.left, FixedBilinear(s.in, (s.cx + dx * along) * s.sx, (s.cy + dy * along) * s.sy));
    return;
  }
  const float r = std::sqrt(dx * dx + dy * dy);
  const float weight = r < s.radius && r > 0 ? s.sector.Weight(dx, dy) : 0;
  const float exponent = 1 + (s.depth - 1) * weight;
  if (exponent == 1) {
    StorePixel(row, x - s.out.left, s.source.Pixel(x));
    return;
  }
  const float along = s.radius * FastPow(r / s.radius, exponent) / r;
  StorePixel(row, x - s.out.left, FixedBilinear(s.in, (s.cx + dx * along) * s.sx, (s.cy + dy * along) * s.sy));
}

#if defined(__SSE2__)
// Columns x … x + 3: whether any lies inside the circle, lane by lane the arithmetic of
// OneColumn; a group with none is a copy.
[[gnu::always_inline]] inline void FourColumns(const RowSetup& s, std::int32_t x, std::uint8_t* row) {
  const PixelRegion& in = s.in;
  const AlongTable* table = s.table;
  const __m128 centreX = _mm_set1_ps(s.cx), y2 = _mm_set1_ps(s.dy * s.dy), limit = _mm_set1_ps(s.radius);
  const __m128 centreY = _mm_set1_ps(s.cy), distanceY = _mm_set1_ps(s.dy), scaleX = _mm_set1_ps(s.sx);
  const __m128 scaleY = _mm_set1_ps(s.sy);
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
  const __m128 dx = _mm_sub_ps(PixelCentres(x, s.sx), centreX);
  std::uint8_t* to = row + 4 * std::size_t(x - s.out.left);
  if (!table || in.IsEmpty()) {
    // As OneColumn tells the pixels inside the circle from the rest.
    __m128 within;
    if (s.logs) {
      const __m128 u = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, dx), y2), _mm_set1_ps(s.logs->inverseRadius2));
      within = _mm_and_ps(_mm_cmplt_ps(u, _mm_set1_ps(1)), _mm_cmpgt_ps(u, _mm_setzero_ps()));
    } else {
      const __m128 r = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), y2));
      within = _mm_and_ps(_mm_cmplt_ps(r, limit), _mm_cmpgt_ps(r, _mm_setzero_ps()));
    }
    if (_mm_movemask_ps(within) == 0) {
      s.source.Copy(x, 4, to);
    } else {
      for (std::int32_t i = 0; i < 4; ++i) OneColumn(s, x + i, row);
    }
    return;
  }
  // All round: OneColumn on all four lanes at once, the table read lane by lane.
  const RectI& pic = in.rect;
  const __m128 pictureLeft = _mm_set1_ps(static_cast<float>(pic.left)), pictureTop = _mm_set1_ps(static_cast<float>(pic.top));
  const std::int32_t pictureWidth = pic.Width(), pictureHeight = pic.Height();
  const __m128 halfPixel = _mm_set1_ps(0.5f);
  const __m128 innerWidth = _mm_sub_ps(_mm_set1_ps(static_cast<float>(pictureWidth)), halfPixel);
  const __m128 innerHeight = _mm_sub_ps(_mm_set1_ps(static_cast<float>(pictureHeight)), halfPixel);
  const __m128 u = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, dx), y2), _mm_set1_ps(table->inverseRadius2));
  const __m128 within = _mm_and_ps(_mm_cmplt_ps(u, _mm_set1_ps(1)), _mm_cmpgt_ps(u, _mm_setzero_ps()));
  const int moved = _mm_movemask_ps(within);
  if (moved == 0) {
    s.source.Copy(x, 4, to);
    return;
  }
  __m128 along;
  {
    const __m128 t = _mm_mul_ps(_mm_and_ps(within, u), _mm_set1_ps(table->scale));
    const __m128i index = _mm_cvttps_epi32(t);
    const __m128 f = _mm_sub_ps(t, _mm_cvtepi32_ps(index));
    alignas(16) std::int32_t at[4];
    alignas(16) float lo[4], hi[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    const float* values = table->values.data();
    for (int i = 0; i < 4; ++i) {
      lo[i] = values[at[i]];
      hi[i] = values[at[i] + 1];
    }
    const __m128 a = _mm_load_ps(lo), b = _mm_load_ps(hi);
    along = _mm_add_ps(a, _mm_mul_ps(f, _mm_sub_ps(b, a)));
    const __m128 steep = _mm_cmplt_ps(u, _mm_set1_ps(table->direct));
    if (_mm_movemask_ps(_mm_and_ps(within, steep)) != 0) {
      const __m128 power =
          PowLanes(_mm_or_ps(_mm_andnot_ps(within, _mm_set1_ps(0.5f)), _mm_and_ps(within, u)), _mm_set1_ps(table->half));
      along = _mm_or_ps(_mm_and_ps(steep, power), _mm_andnot_ps(steep, along));
    }
  }
  const __m128 sampleX = _mm_mul_ps(_mm_add_ps(centreX, _mm_mul_ps(dx, along)), scaleX);
  const __m128 sampleY = _mm_mul_ps(_mm_add_ps(centreY, _mm_mul_ps(distanceY, along)), scaleY);
  const __m128 finite = _mm_and_ps(_mm_cmplt_ps(_mm_and_ps(sampleX, absMask), infinity),
                                   _mm_cmplt_ps(_mm_and_ps(sampleY, absMask), infinity));
  const int sampled = moved & _mm_movemask_ps(finite);
  SamplePairs4 cols, rows;
  const __m128 atX = _mm_and_ps(finite, _mm_sub_ps(sampleX, pictureLeft));
  const __m128 atY = _mm_and_ps(finite, _mm_sub_ps(sampleY, pictureTop));
  const __m128 inner = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(atX, halfPixel), _mm_cmplt_ps(atX, innerWidth)),
                                  _mm_and_ps(_mm_cmpge_ps(atY, halfPixel), _mm_cmplt_ps(atY, innerHeight)));
  const bool inside = sampled == 0xF && _mm_movemask_ps(inner) == 0xF;
  if (inside) {
    // Every sample has both its columns and rows inside the picture: PairsAt comes down to
    // a truncation (the same bits, as the positions are not below a half).
    const auto pairs = [&](__m128 at, SamplePairs4& pair) {
      const __m128 p = _mm_sub_ps(at, halfPixel);
      const __m128i i = _mm_cvttps_epi32(p);
      _mm_store_si128(reinterpret_cast<__m128i*>(pair.first), i);
      _mm_store_si128(reinterpret_cast<__m128i*>(pair.second), _mm_add_epi32(i, _mm_set1_epi32(1)));
      _mm_store_ps(pair.weight, _mm_sub_ps(p, _mm_cvtepi32_ps(i)));
    };
    pairs(atX, cols);
    pairs(atY, rows);
  } else {
    PairsAt(atX, pictureWidth, Edge::Transparent, cols);
    PairsAt(atY, pictureHeight, Edge::Transparent, rows);
  }
  const PictureRows rowsOf{in.At(pic.left, pic.top), in.bitmap->Stride()};
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), inside ? FixedSamples(rowsOf, cols, rows, FixedWeightsOf(cols, rows))
                                                          : FixedSamplesWithin(rowsOf, cols, rows));
  for (int i = 0; i < 4; ++i) {
    if (!(sampled & (1 << i))) OneColumn(s, x + i, row);
  }
}
#endif

// Columns x … end - 1 of the row four at a time, the rest one by one.
inline void NarrowColumns(const RowSetup& s, std::int32_t x, std::int32_t end, std::uint8_t* row) {
#if defined(__SSE2__)
  for (; x + 4 <= end; x += 4) FourColumns(s, x, row);
#endif
  for (; x < end; ++x) OneColumn(s, x, row);
}

}  // namespace Inkora::detail::radial
