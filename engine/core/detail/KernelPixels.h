#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/graphics/PixelRegion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The centre of pixel i in DIPs: (i + 0.5) / scale, without the division at scale 1, where it
// would give the same bits anyway.
[[gnu::always_inline]] inline float PixelCentre(std::int32_t i, float scale) {
  const float centre = static_cast<float>(i) + 0.5f;
  return scale == 1 ? centre : centre / scale;
}

#if defined(__SSE2__)
// The centres of pixels i … i + 3 as PixelCentre gives them.
[[gnu::always_inline]] inline __m128 PixelCentres(std::int32_t i, float scale) {
  const __m128 centres =
      _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(i), _mm_setr_epi32(0, 1, 2, 3))), _mm_set1_ps(0.5f));
  return scale == 1 ? centres : _mm_div_ps(centres, _mm_set1_ps(scale));
}
#endif

#if defined(__SSE2__)
// FastAtan2 on four lanes, lane by lane the same operations.
[[gnu::always_inline]] inline __m128 FastAtan2(__m128 y, __m128 x) {
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), zero = _mm_setzero_ps();
  const __m128 ax = _mm_and_ps(x, absMask), ay = _mm_and_ps(y, absMask);
  const __m128 big = _mm_max_ps(ax, ay);
  const __m128 t = _mm_div_ps(_mm_min_ps(ax, ay), big), t2 = _mm_mul_ps(t, t);
  __m128 p = _mm_mul_ps(t2, _mm_set1_ps(-0.01172120f));
  p = _mm_mul_ps(t2, _mm_add_ps(_mm_set1_ps(0.05265332f), p));
  p = _mm_mul_ps(t2, _mm_add_ps(_mm_set1_ps(-0.11643287f), p));
  p = _mm_mul_ps(t2, _mm_add_ps(_mm_set1_ps(0.19354346f), p));
  p = _mm_mul_ps(t2, _mm_add_ps(_mm_set1_ps(-0.33262347f), p));
  __m128 a = _mm_mul_ps(t, _mm_add_ps(_mm_set1_ps(0.99997726f), p));
  const auto select = [](__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
  };
  a = select(_mm_cmpgt_ps(ay, ax), _mm_sub_ps(_mm_set1_ps(1.57079632679f), a), a);
  a = select(_mm_cmplt_ps(x, zero), _mm_sub_ps(_mm_set1_ps(3.14159265359f), a), a);
  a = _mm_xor_ps(a, _mm_and_ps(_mm_cmplt_ps(y, zero), _mm_set1_ps(-0.0f)));
  return _mm_andnot_ps(_mm_cmpeq_ps(big, zero), a);
}

// std::floor on four lanes; lanes too large to have a fraction are kept.
[[gnu::always_inline]] inline __m128 Floor(__m128 v) {
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(v));
  const __m128 down = _mm_sub_ps(truncated, _mm_and_ps(_mm_cmpgt_ps(truncated, v), _mm_set1_ps(1)));
  // Whole numbers (and -0) stay as they are.
  const __m128 whole =
      _mm_or_ps(_mm_cmpge_ps(_mm_and_ps(v, absMask), _mm_set1_ps(8388608.0f)), _mm_cmpeq_ps(truncated, v));
  return _mm_or_ps(_mm_and_ps(whole, v), _mm_andnot_ps(whole, down));
}
#endif

inline void StorePixel(std::uint8_t* row, std::int32_t index, std::uint32_t pixel) {
  std::memcpy(row + 4 * std::size_t(index), &pixel, 4);
}

#if defined(__SSE2__)
// A pixel's four bytes as four floats, channel order kept.
[[gnu::always_inline]] inline __m128 Widened(const std::uint8_t* p) {
  std::int32_t word;
  std::memcpy(&word, p, 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(word);
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}
#endif

// Lane by lane the same arithmetic as the plain loop: clamps, then + 0.5 truncated.
[[gnu::always_inline]] inline void StoreColor(std::uint8_t* row, std::int32_t index, const Color4& color) {
  std::uint8_t* out = row + 4 * std::size_t(index);
  const float a = std::clamp(color.c[3], 0.0f, 255.0f);
#if defined(__SSE2__)
  const __m128 clamped = _mm_max_ps(_mm_min_ps(_mm_loadu_ps(color.c), _mm_set1_ps(a)), _mm_setzero_ps());
  const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(clamped, _mm_set1_ps(0.5f)));
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
  const std::int32_t word = _mm_cvtsi128_si32(packed);
  std::memcpy(out, &word, 4);
#else
  out[3] = static_cast<std::uint8_t>(a + 0.5f);
  // A colour channel never exceeds alpha, so rounding cannot make an invalid premultiplied pixel.
  for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::clamp(color.c[k], 0.0f, a) + 0.5f);
#endif
}

// One row of a picture, read by column: transparent beyond the valid part. Found once per row,
// so a kernel's copies cost a compare and a load.
class SourceRow {
 public:
  SourceRow(const Platform::Graphics::PixelRegion& in, std::int32_t y) {
    if (in.IsEmpty() || y < in.rect.top || y >= in.rect.bottom) return;
    first_ = in.At(in.rect.left, y);
    left_ = in.rect.left;
    right_ = in.rect.right;
  }
  std::uint32_t Pixel(std::int32_t x) const {
    if (x < left_ || x >= right_) return 0;
    std::uint32_t p;
    std::memcpy(&p, first_ + 4 * std::size_t(x - left_), 4);
    return p;
  }
  // Pixels x … x + count - 1 into `to`.
  void Copy(std::int32_t x, std::int32_t count, std::uint8_t* to) const {
    const std::int32_t from = std::max(x, left_), end = std::min(x + count, right_);
    if (from >= end) {
      std::memset(to, 0, 4 * std::size_t(count));
      return;
    }
    std::memset(to, 0, 4 * std::size_t(from - x));
    std::memcpy(to + 4 * std::size_t(from - x), first_ + 4 * std::size_t(from - left_), 4 * std::size_t(end - from));
    std::memset(to + 4 * std::size_t(end - x), 0, 4 * std::size_t(x + count - end));
  }

 private:
  const std::uint8_t* first_ = nullptr;
  std::int32_t left_ = 0, right_ = 0;
};

// Copies input 0 into the output row wherever the input has pixels; transparent elsewhere.
inline void CopyRow(const Platform::Graphics::PixelRegion& in, const Platform::Graphics::RectI& output,
                    std::int32_t y, std::uint8_t* row) {
  const std::size_t width = static_cast<std::size_t>(output.Width());
  std::memset(row, 0, 4 * width);
  if (in.IsEmpty() || y < in.rect.top || y >= in.rect.bottom) return;
  const std::int32_t left = std::max(output.left, in.rect.left), right = std::min(output.right, in.rect.right);
  if (left < right) std::memcpy(row + 4 * std::size_t(left - output.left), in.At(left, y), 4 * std::size_t(right - left));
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
#if defined(__SSE2__)
  __m128 sum = _mm_setzero_ps();
#endif
  for (int j = 0; j < 2; ++j) {
    if (ry[j] < 0 || wy[j] == 0) continue;
    const std::uint8_t* line = in.At(r.left, r.top + ry[j]);
    for (int i = 0; i < 2; ++i) {
      if (cx[i] < 0 || wx[i] == 0) continue;
      const std::uint8_t* p = line + 4 * std::size_t(cx[i]);
      const float w = wx[i] * wy[j];
#if defined(__SSE2__)
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(w), Widened(p)));
#else
      for (int k = 0; k < 4; ++k) result.c[k] += w * p[k];
#endif
    }
  }
#if defined(__SSE2__)
  _mm_storeu_ps(result.c, sum);
#endif
  return result;
}


#if defined(__SSE2__)
// PairAt for four positions at once, lane by lane the same arithmetic; only for finite positions.
struct SamplePairs4 {
  alignas(16) std::int32_t first[4], second[4];
  alignas(16) float weight[4];
};

[[gnu::always_inline]] inline void PairsAt(__m128 v, std::int32_t count, Edge edge, SamplePairs4& pairs) {
  const auto select = [](__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
  };
  const __m128 n = _mm_set1_ps(static_cast<float>(count)), half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps();
  if (edge == Edge::Transparent) {
    const __m128 reached = _mm_and_ps(_mm_cmpgt_ps(v, _mm_set1_ps(-0.5f)), _mm_cmplt_ps(v, _mm_add_ps(n, half)));
    v = _mm_and_ps(reached, v);
    const __m128 p = _mm_sub_ps(v, half), f = Floor(p);
    const __m128i i = _mm_cvttps_epi32(f), next = _mm_add_epi32(i, _mm_set1_epi32(1));
    const __m128i counts = _mm_set1_epi32(count), none = _mm_set1_epi32(-1), hit = _mm_castps_si128(reached);
    const auto inside = [&](__m128i k) {
      const __m128i in = _mm_and_si128(_mm_and_si128(hit, _mm_cmpgt_epi32(k, none)), _mm_cmplt_epi32(k, counts));
      return _mm_or_si128(_mm_and_si128(in, k), _mm_andnot_si128(in, none));
    };
    _mm_store_si128(reinterpret_cast<__m128i*>(pairs.first), inside(i));
    _mm_store_si128(reinterpret_cast<__m128i*>(pairs.second), inside(next));
    _mm_store_ps(pairs.weight, _mm_and_ps(reached, _mm_sub_ps(p, f)));
    return;
  }
  if (edge == Edge::Wrap) {
    const __m128 beyond = _mm_or_ps(_mm_cmplt_ps(v, zero), _mm_cmpge_ps(v, n));
    v = select(beyond, _mm_sub_ps(v, _mm_mul_ps(Floor(_mm_div_ps(v, n)), n)), v);
    v = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(v, zero), _mm_cmplt_ps(v, n)), v);
  } else {
    v = _mm_max_ps(_mm_min_ps(v, _mm_sub_ps(n, half)), half);
  }
  const __m128 p = _mm_sub_ps(v, half), f = Floor(p);
  const __m128i i = _mm_cvttps_epi32(f), next = _mm_add_epi32(i, _mm_set1_epi32(1));
  const __m128i counts = _mm_set1_epi32(count);
  __m128i first, second;
  if (edge == Edge::Wrap) {
    first = _mm_add_epi32(i, _mm_and_si128(_mm_cmplt_epi32(i, _mm_setzero_si128()), counts));
    second = _mm_sub_epi32(next, _mm_andnot_si128(_mm_cmplt_epi32(next, counts), counts));
  } else {
    first = _mm_andnot_si128(_mm_cmplt_epi32(i, _mm_setzero_si128()), i);
    const __m128i last = _mm_sub_epi32(counts, _mm_set1_epi32(1)), over = _mm_cmpgt_epi32(next, last);
    second = _mm_or_si128(_mm_and_si128(over, last), _mm_andnot_si128(over, next));
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(pairs.first), first);
  _mm_store_si128(reinterpret_cast<__m128i*>(pairs.second), second);
  _mm_store_ps(pairs.weight, _mm_sub_ps(p, f));
}

// Bilinear's sum for lane `lane` of column and row pairs.
[[gnu::always_inline]] inline Color4 Taps(const Platform::Graphics::PixelRegion& in, const SamplePairs4& cols,
                                          const SamplePairs4& rows, int lane) {
  const Platform::Graphics::RectI& r = in.rect;
  const std::int32_t cx[2] = {cols.first[lane], cols.second[lane]}, ry[2] = {rows.first[lane], rows.second[lane]};
  const float wx[2] = {1 - cols.weight[lane], cols.weight[lane]}, wy[2] = {1 - rows.weight[lane], rows.weight[lane]};
  __m128 sum = _mm_setzero_ps();
  for (int j = 0; j < 2; ++j) {
    if (ry[j] < 0 || wy[j] == 0) continue;
    const std::uint8_t* line = in.At(r.left, r.top + ry[j]);
    for (int i = 0; i < 2; ++i) {
      if (cx[i] < 0 || wx[i] == 0) continue;
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(wx[i] * wy[j]), Widened(line + 4 * std::size_t(cx[i]))));
    }
  }
  Color4 result;
  _mm_storeu_ps(result.c, sum);
  return result;
}
#endif

}  // namespace Inkora::detail
