#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/detail/KernelPixels.h"
#include "platform/graphics/PixelRegion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bilinear samples in 14-bit fixed point. The sums are whole numbers, so a sample's bytes depend
// only on its weights, which every lane and level works out with the same float operations:
// vectors of any width give the bytes of one sample at a time.
namespace Inkora::detail {

constexpr int kWeightBits = 14;

// The fixed-point weight of a tap whose weights across and down are `a` and `b`.
inline std::int32_t FixedWeight(float a, float b) {
  return static_cast<std::int32_t>(a * b * static_cast<float>(1 << kWeightBits) + 0.5f);
}

// The picture's rows, found once per row of output.
struct PictureRows {
  const std::uint8_t* first;
  std::size_t stride;
  const std::uint8_t* Row(std::int32_t y) const { return first + stride * static_cast<std::size_t>(y); }
};

// A bilinear sample of `in` at (x, y), transparent beyond the picture's last half pixel and at
// positions that are not finite. A premultiplied colour stays valid: every channel is weighed
// alike, so none exceeds alpha.
inline std::uint32_t FixedBilinear(const Platform::Graphics::PixelRegion& in, float x, float y) {
  if (in.IsEmpty() || !std::isfinite(x) || !std::isfinite(y)) return 0;
  const Platform::Graphics::RectI& r = in.rect;
  const SamplePair cols = PairAt(x - static_cast<float>(r.left), static_cast<std::int32_t>(r.Width()), Edge::Transparent);
  const SamplePair rows = PairAt(y - static_cast<float>(r.top), static_cast<std::int32_t>(r.Height()), Edge::Transparent);
  const float wx = cols.weight, wy = rows.weight;
  const std::int32_t weights[4] = {FixedWeight(1 - wx, 1 - wy), FixedWeight(wx, 1 - wy), FixedWeight(1 - wx, wy),
                                   FixedWeight(wx, wy)};
  const std::int32_t across[4] = {cols.first, cols.second, cols.first, cols.second};
  const std::int32_t down[4] = {rows.first, rows.first, rows.second, rows.second};
  std::int32_t sums[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    if (across[k] < 0 || down[k] < 0) continue;
    const std::uint8_t* p = in.At(r.left + across[k], r.top + down[k]);
    for (int c = 0; c < 4; ++c) sums[c] += weights[k] * p[c];
  }
  std::uint32_t pixel = 0;
  for (int c = 0; c < 4; ++c) {
    const std::int32_t v = (sums[c] + (1 << (kWeightBits - 1))) >> kWeightBits;
    pixel |= static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v) << (8 * c);
  }
  return pixel;
}

#if defined(__SSE2__)
// The two pixels a tap pair reads from a row, side by side.
[[gnu::always_inline]] inline __m128i PairOf(const std::uint8_t* line, std::int32_t c0, std::int32_t c1) {
  if (c1 == c0 + 1) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + 4 * std::size_t(c0)));
  std::int32_t a, b;
  std::memcpy(&a, line + 4 * std::size_t(c0), 4);
  std::memcpy(&b, line + 4 * std::size_t(c1), 4);
  return _mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b));
}

// FixedWeight for four lanes: per lane the two weights of its left column in one 32-bit word
// (upper row in the low half), and those of its right column.
struct FixedWeights {
  __m128i left, right;
};

[[gnu::always_inline]] inline FixedWeights FixedWeightsOf(const SamplePairs4& cols, const SamplePairs4& rows) {
  const __m128 one = _mm_set1_ps(1), unit = _mm_set1_ps(1 << kWeightBits), half = _mm_set1_ps(0.5f);
  const __m128 wx = _mm_load_ps(cols.weight), wy = _mm_load_ps(rows.weight);
  const __m128 ix = _mm_sub_ps(one, wx), iy = _mm_sub_ps(one, wy);
  const auto fixed = [&](__m128 a, __m128 b) { return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(a, b), unit), half)); };
  return {_mm_or_si128(fixed(ix, iy), _mm_slli_epi32(fixed(ix, wy), 16)),
          _mm_or_si128(fixed(wx, iy), _mm_slli_epi32(fixed(wx, wy), 16))};
}

// Lane `lane`'s bilinear sample in fixed point, unrounded: each channel of each tap pixel times
// its weight, summed. The upper and lower row's bytes interleave so that one multiply-add weighs
// a column's two taps.
template <int lane>
[[gnu::always_inline]] inline __m128i FixedSum(const PictureRows& in, const SamplePairs4& cols,
                                               const SamplePairs4& rows, const FixedWeights& weights) {
  const __m128i zero = _mm_setzero_si128();
  const std::int32_t c0 = cols.first[lane], c1 = cols.second[lane];
  const __m128i both = _mm_unpacklo_epi8(PairOf(in.Row(rows.first[lane]), c0, c1), PairOf(in.Row(rows.second[lane]), c0, c1));
  constexpr int kLane = lane * 0x55;
  return _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(both, zero), _mm_shuffle_epi32(weights.left, kLane)),
                       _mm_madd_epi16(_mm_unpackhi_epi8(both, zero), _mm_shuffle_epi32(weights.right, kLane)));
}

// Four lanes' samples rounded to bytes, as four pixels.
[[gnu::always_inline]] inline __m128i FixedSamples(const PictureRows& in, const SamplePairs4& cols,
                                                   const SamplePairs4& rows, const FixedWeights& weights) {
  const __m128i round = _mm_set1_epi32(1 << (kWeightBits - 1));
  const auto rounded = [&](__m128i sum) { return _mm_srai_epi32(_mm_add_epi32(sum, round), kWeightBits); };
  const __m128i low = _mm_packs_epi32(rounded(FixedSum<0>(in, cols, rows, weights)), rounded(FixedSum<1>(in, cols, rows, weights)));
  const __m128i high = _mm_packs_epi32(rounded(FixedSum<2>(in, cols, rows, weights)), rounded(FixedSum<3>(in, cols, rows, weights)));
  return _mm_packus_epi16(low, high);
}

// FixedSamples where a tap may be missing (index -1, as PairsAt gives beyond a transparent
// edge): it weighs nothing and reads the picture's first pixel instead.
[[gnu::always_inline]] inline __m128i FixedSamplesWithin(const PictureRows& in, SamplePairs4 cols, SamplePairs4 rows) {
  FixedWeights weights = FixedWeightsOf(cols, rows);
  const __m128i zero = _mm_setzero_si128();
  const auto missing = [&](const std::int32_t* index) {
    return _mm_cmplt_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(index)), zero);
  };
  const __m128i upper = _mm_set1_epi32(0xFFFF), lower = _mm_set1_epi32(static_cast<std::int32_t>(0xFFFF0000u));
  const __m128i keep = _mm_andnot_si128(_mm_or_si128(_mm_and_si128(missing(rows.first), upper),
                                                     _mm_and_si128(missing(rows.second), lower)),
                                        _mm_set1_epi32(-1));
  weights.left = _mm_and_si128(_mm_andnot_si128(missing(cols.first), weights.left), keep);
  weights.right = _mm_and_si128(_mm_andnot_si128(missing(cols.second), weights.right), keep);
  for (std::int32_t* index : {cols.first, cols.second, rows.first, rows.second}) {
    const __m128i i = _mm_load_si128(reinterpret_cast<const __m128i*>(index));
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_andnot_si128(_mm_cmplt_epi32(i, zero), i));
  }
  return FixedSamples(in, cols, rows, weights);
}
#endif

}  // namespace Inkora::detail
