#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/detail/FixedTaps.h"
#include "engine/core/detail/KernelPixels.h"
#include "platform/graphics/PixelRegion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The tiny planet's second pass (TinyPlanetEffect.cpp) as every instruction-set level computes
// it: the baseline's four-column step, which the wider levels also take where their groups do not
// fit.
namespace Inkora::detail::planet {

using Platform::Graphics::PixelRegion;
using Platform::Graphics::RectI;

// The settings as the kernel reads them.
struct Planet {
  float zoom, turn, seam, linear, fromTop, horizont;
  float width, height;
};

#if defined(__SSE2__)
// Rows and angles of a picture row's canonical columns, 0 … (width - 1) / 2: every other column
// mirrors one of them, with the same row and the negated angle, since pixel x has
// u = (2x + 1 - width) / width, exactly the negative of its mirror's.
struct Placed {
  const float* positions;  // the sample row, less half a pixel, within the picture's rows
  const float* angles;     // in turns
};

// `yes` in the lanes `mask` sets, `no` in the others.
[[gnu::always_inline]] inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// floor on four lanes within ±2³¹, where a float's integer part is a whole 32-bit number.
[[gnu::always_inline]] inline __m128 SmallFloor(__m128 v) {
  const __m128 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(v));
  return _mm_sub_ps(truncated, _mm_and_ps(_mm_cmpgt_ps(truncated, v), _mm_set1_ps(1)));
}

// PairsAt for the positions the kernel makes: columns in [0, 2 × count] wrapped.
[[gnu::always_inline]] inline void ColumnPairs(__m128 v, std::int32_t count, SamplePairs4& pairs) {
  const __m128 p = _mm_sub_ps(v, _mm_set1_ps(0.5f)), f = SmallFloor(p);
  const __m128i n = _mm_set1_epi32(count), i = _mm_cvttps_epi32(f);
  const auto wrap = [&](__m128i k) {
    k = _mm_add_epi32(k, _mm_and_si128(_mm_cmplt_epi32(k, _mm_setzero_si128()), n));
    return _mm_sub_epi32(k, _mm_andnot_si128(_mm_cmplt_epi32(k, n), n));
  };
  _mm_store_si128(reinterpret_cast<__m128i*>(pairs.first), wrap(i));
  _mm_store_si128(reinterpret_cast<__m128i*>(pairs.second), wrap(_mm_add_epi32(i, _mm_set1_epi32(1))));
  _mm_store_ps(pairs.weight, _mm_sub_ps(p, f));
}

// PairsAt for placed positions, which lie within [0, count - 1].
[[gnu::always_inline]] inline void RowPairs(__m128 p, std::int32_t count, SamplePairs4& pairs) {
  const __m128i i = _mm_cvttps_epi32(p), last = _mm_set1_epi32(count - 1);
  const __m128i next = _mm_add_epi32(i, _mm_set1_epi32(1)), over = _mm_cmpgt_epi32(next, last);
  _mm_store_si128(reinterpret_cast<__m128i*>(pairs.first), i);
  _mm_store_si128(reinterpret_cast<__m128i*>(pairs.second), _mm_or_si128(_mm_and_si128(over, last), _mm_andnot_si128(over, next)));
  _mm_store_ps(pairs.weight, _mm_sub_ps(p, _mm_cvtepi32_ps(i)));
}

// Two neighbouring pixels of a row as floats.
[[gnu::always_inline]] inline void Neighbours(const std::uint8_t* p, __m128& first, __m128& second) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  first = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
  second = _mm_cvtepi32_ps(_mm_unpackhi_epi16(words, zero));
}

// Bilinear's sum for lane `lane`, in its order: row by row, column by column.
[[gnu::always_inline]] inline __m128 Sample(const PictureRows& in, const SamplePairs4& cols,
                                            const SamplePairs4& rows, int lane) {
  const std::uint8_t* top = in.Row(rows.first[lane]);
  const std::uint8_t* bottom = in.Row(rows.second[lane]);
  const std::int32_t c0 = cols.first[lane], c1 = cols.second[lane];
  __m128 p00, p01, p10, p11;
  if (c1 == c0 + 1) {
    Neighbours(top + 4 * std::size_t(c0), p00, p01);
    Neighbours(bottom + 4 * std::size_t(c0), p10, p11);
  } else {
    p00 = Widened(top + 4 * std::size_t(c0));
    p01 = Widened(top + 4 * std::size_t(c1));
    p10 = Widened(bottom + 4 * std::size_t(c0));
    p11 = Widened(bottom + 4 * std::size_t(c1));
  }
  const float wx = cols.weight[lane], wy = rows.weight[lane];
  // A tap of weight 0 adds +0: the same bytes as leaving it out.
  __m128 sum = _mm_mul_ps(_mm_set1_ps((1 - wx) * (1 - wy)), p00);
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(wx * (1 - wy)), p01));
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps((1 - wx) * wy), p10));
  return _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(wx * wy), p11));
}

// StoreColor's arithmetic on a vector.
[[gnu::always_inline]] inline void Store(std::uint8_t* out, __m128 color) {
  const __m128 a = _mm_min_ps(_mm_max_ps(_mm_shuffle_ps(color, color, 0xFF), _mm_setzero_ps()), _mm_set1_ps(255));
  const __m128 clamped = _mm_max_ps(_mm_min_ps(color, a), _mm_setzero_ps());
  const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(clamped, _mm_set1_ps(0.5f)));
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
  const std::int32_t word = _mm_cvtsi128_si32(packed);
  std::memcpy(out, &word, 4);
}

// What turning a row's placed columns reads, worked out once per row.
struct Turning {
  PictureRows source;
  std::int32_t w, h, from0, count, middle;
  __m128 turn, keep, seam, width;
};

inline Turning TurningOf(const PixelRegion& in, const RectI& out, const Planet& planet) {
  const RectI& pic = in.rect;
  const auto w = static_cast<std::int32_t>(pic.Width());
  return {{in.At(pic.left, pic.top), in.bitmap->Stride()},
          w,
          static_cast<std::int32_t>(pic.Height()),
          out.left - pic.left,
          static_cast<std::int32_t>(out.Width()),
          (w - 1) / 2,
          _mm_set1_ps(planet.turn - std::floor(planet.turn)),
          _mm_set1_ps(1 - planet.seam),
          _mm_set1_ps(planet.seam),
          _mm_set1_ps(planet.width)};
}

// Output columns i … i + 3 of the row (fewer at its end) from their placed columns: the angles
// turned into columns, then sampled.
[[gnu::always_inline]] inline void TurnFour(const Turning& t, const Placed& placed, std::int32_t i, std::uint8_t* row) {
  const std::int32_t w = t.w, middle = t.middle;
  const std::int32_t x = t.from0 + i, lanes = std::min(4, t.count - i);
  __m128 angle, position;
  if (lanes == 4 && x + 3 <= middle) {
    angle = _mm_loadu_ps(placed.angles + x);
    position = _mm_loadu_ps(placed.positions + x);
  } else if (lanes == 4 && x > middle) {
    // Columns x … x + 3 mirror w - 1 - x down to w - 4 - x.
    const std::int32_t mirror = w - 4 - x;
    angle = _mm_xor_ps(_mm_shuffle_ps(_mm_loadu_ps(placed.angles + mirror), _mm_loadu_ps(placed.angles + mirror), 0x1B),
                       _mm_set1_ps(-0.0f));
    position = _mm_shuffle_ps(_mm_loadu_ps(placed.positions + mirror), _mm_loadu_ps(placed.positions + mirror), 0x1B);
  } else {
    // Across the middle, or a short last group, which reads the last column again.
    alignas(16) float angles[4], positions[4];
    for (std::int32_t k = 0; k < 4; ++k) {
      const std::int32_t c = t.from0 + std::min(i + k, t.count - 1);
      angles[k] = c <= middle ? placed.angles[c] : -placed.angles[w - 1 - c];
      positions[k] = placed.positions[c <= middle ? c : w - 1 - c];
    }
    angle = _mm_load_ps(angles);
    position = _mm_load_ps(positions);
  }
  // In [-1/2, 3/2) before its whole turns go.
  __m128 around = _mm_add_ps(angle, t.turn);
  around = _mm_sub_ps(around, SmallFloor(around));
  const __m128 s = _mm_mul_ps(around, t.keep);
  SamplePairs4 cols, pairRows;
  ColumnPairs(_mm_mul_ps(s, t.width), w, cols);
  RowPairs(position, t.h, pairRows);
  const FixedWeights weights = FixedWeightsOf(cols, pairRows);
  const __m128i pixels = FixedSamples(t.source, cols, pairRows, weights);
  std::uint8_t* at = row + 4 * std::size_t(i);
  if (lanes == 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels);
  } else {
    alignas(16) std::uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), pixels);
    std::memcpy(at, bytes, 4 * std::size_t(lanes));
  }
  const __m128 inSeam = _mm_cmplt_ps(s, t.seam);
  const int seamLanes = _mm_movemask_ps(inSeam);
  if (seamLanes == 0) return;
  // Near the seam the turn's start fades into the columns beyond its end.
  SamplePairs4 beyond;
  ColumnPairs(_mm_mul_ps(_mm_add_ps(s, t.keep), t.width), w, beyond);
  alignas(16) float fade[4];
  const __m128 one = _mm_set1_ps(1);
  _mm_store_ps(fade, _mm_sub_ps(one, _mm_div_ps(s, Select(inSeam, t.seam, one))));
  for (int lane = 0; lane < lanes; ++lane) {
    if (!(seamLanes & (1 << lane))) continue;
    __m128 c = Sample(t.source, cols, pairRows, lane);
    const __m128 other = Sample(t.source, beyond, pairRows, lane);
    Store(at + 4 * std::size_t(lane), _mm_add_ps(c, _mm_mul_ps(_mm_set1_ps(fade[lane]), _mm_sub_ps(other, c))));
  }
}
#endif

}  // namespace Inkora::detail::planet
