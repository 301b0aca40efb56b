// The engine's kernels for processors with AVX2; chosen at run time (EngineSimd.h).
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/detail/EngineSimd.h"

#if defined(__x86_64__) && defined(__GNUC__)
// The scratch rows and everything the headers define stay outside the wide instruction set: only
// this file's own kernels below use it.
namespace Inkora::detail {
namespace {

// Where a row's columns read the picture and how much each tap weighs, eight columns at a time:
// per column the byte offsets of its upper and lower left tap and its weights in FixedSum's
// layout. Worked out for the whole row before any tap is read, so that the loop reading them is
// short and many reads are in flight at once.
struct Reads {
  std::uint32_t* upper;
  std::uint32_t* lower;
  std::int32_t* left;
  std::int32_t* right;
  std::uint8_t* eight;  // per group of eight: whether it was worked out here
  std::uint8_t* kept;   // per group of eight: the lanes that keep the pixel already in the row
};

Reads ReadsScratch(std::int32_t count) {
  thread_local std::vector<std::uint32_t> words;
  thread_local std::vector<std::uint8_t> groups;
  const std::size_t n = (static_cast<std::size_t>(count) + 7) / 8 * 8;
  if (words.size() < 4 * n) words.resize(4 * n);
  if (groups.size() < n / 4) groups.resize(n / 4);
  return {words.data(),
          words.data() + n,
          reinterpret_cast<std::int32_t*>(words.data() + 2 * n),
          reinterpret_cast<std::int32_t*>(words.data() + 3 * n),
          groups.data(),
          groups.data() + n / 8};
}

}  // namespace
}  // namespace Inkora::detail

// No "fma": a fused multiply-add would round differently from the baseline's.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace Inkora::detail {
namespace {

// FixedWeightsOf on eight lanes into the reads of columns i … i + 7; lanes outside `lanes` weigh
// nothing.
[[gnu::always_inline]] inline void StoreWeights(__m256 wx, __m256 wy, __m256i lanes, const Reads& reads,
                                                std::int32_t i) {
  const __m256 one = _mm256_set1_ps(1), half = _mm256_set1_ps(0.5f), unit = _mm256_set1_ps(1 << kWeightBits);
  const __m256 ix = _mm256_sub_ps(one, wx), iy = _mm256_sub_ps(one, wy);
  const auto fixed = [&](__m256 a, __m256 b) {
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(a, b), unit), half));
  };
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.left + i),
                      _mm256_and_si256(lanes, _mm256_or_si256(fixed(ix, iy), _mm256_slli_epi32(fixed(ix, wy), 16))));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.right + i),
                      _mm256_and_si256(lanes, _mm256_or_si256(fixed(wx, iy), _mm256_slli_epi32(fixed(wx, wy), 16))));
}

// Columns i … i + 7 sampled as their reads were found: FixedSamples' arithmetic on two lanes at once.
[[gnu::always_inline]] inline void SampleEight(const std::uint8_t* first, const Reads& reads, std::int32_t i,
                                               std::uint8_t* row) {
  const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi32(1 << (kWeightBits - 1));
  const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reads.left + i));
  const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reads.right + i));
  const std::uint32_t* upper = reads.upper + i;
  const std::uint32_t* lower = reads.lower + i;
  // Lanes k and k + 4 side by side, one in each half, as the packs below keep halves apart.
  const auto sum = [&](auto lane) {
    constexpr int k = decltype(lane)::value;
    const auto pair = [&](std::uint32_t a, std::uint32_t b) {
      return _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + a))),
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + b)), 1);
    };
    const __m256i both = _mm256_unpacklo_epi8(pair(upper[k], upper[k + 4]), pair(lower[k], lower[k + 4]));
    const __m256i total = _mm256_add_epi32(
        _mm256_madd_epi16(_mm256_unpacklo_epi8(both, zero), _mm256_shuffle_epi32(left, k * 0x55)),
        _mm256_madd_epi16(_mm256_unpackhi_epi8(both, zero), _mm256_shuffle_epi32(right, k * 0x55)));
    return _mm256_srai_epi32(_mm256_add_epi32(total, round), kWeightBits);
  };
  const __m256i low = _mm256_packs_epi32(sum(std::integral_constant<int, 0>{}), sum(std::integral_constant<int, 1>{}));
  const __m256i high = _mm256_packs_epi32(sum(std::integral_constant<int, 2>{}), sum(std::integral_constant<int, 3>{}));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 4 * std::size_t(i)), _mm256_packus_epi16(low, high));
}

}  // namespace
}  // namespace Inkora::detail

namespace Inkora::detail::planet {
namespace {

// The same arithmetic as TurnFour, lane by lane the same operations, on columns i … i + 7, all on
// one side of the middle; false, with nothing stored, for a group TurnFour has to do: one in the
// seam or reading across the picture's ends.
[[gnu::always_inline]] inline bool PlaceEight(const Turning& t, const Placed& placed, std::int32_t i, const Reads& reads) {
  const std::int32_t x = t.from0 + i;
  __m256 angle, position;
  if (x + 7 <= t.middle) {
    angle = _mm256_loadu_ps(placed.angles + x);
    position = _mm256_loadu_ps(placed.positions + x);
  } else {
    // Columns x … x + 7 mirror w - 1 - x down to w - 8 - x.
    const std::int32_t mirror = t.w - 8 - x;
    const __m256i reversed = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    angle = _mm256_xor_ps(_mm256_permutevar8x32_ps(_mm256_loadu_ps(placed.angles + mirror), reversed),
                          _mm256_set1_ps(-0.0f));
    position = _mm256_permutevar8x32_ps(_mm256_loadu_ps(placed.positions + mirror), reversed);
  }
  const __m256 one = _mm256_set1_ps(1), half = _mm256_set1_ps(0.5f);
  const auto floor = [&](__m256 v) {
    const __m256 truncated = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(v));
    return _mm256_sub_ps(truncated, _mm256_and_ps(_mm256_cmp_ps(truncated, v, _CMP_GT_OQ), one));
  };
  const __m256 turn = _mm256_broadcast_ps(&t.turn), keep = _mm256_broadcast_ps(&t.keep);
  __m256 around = _mm256_add_ps(angle, turn);
  around = _mm256_sub_ps(around, floor(around));
  const __m256 s = _mm256_mul_ps(around, keep);
  if (_mm256_movemask_ps(_mm256_cmp_ps(s, _mm256_broadcast_ps(&t.seam), _CMP_LT_OQ)) != 0) return false;

  // Columns: within [0, 2w] before wrapping; the group goes to TurnFour when one wraps.
  const __m256 p = _mm256_sub_ps(_mm256_mul_ps(s, _mm256_broadcast_ps(&t.width)), half), f = floor(p);
  const __m256i col = _mm256_cvttps_epi32(f), n = _mm256_set1_epi32(t.w);
  const __m256i within = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), col),
                                             _mm256_cmpgt_epi32(_mm256_sub_epi32(n, _mm256_set1_epi32(1)), col));
  if (_mm256_movemask_epi8(within) != -1) return false;
  const __m256 wx = _mm256_sub_ps(p, f);

  // Rows: placed positions lie within [0, h - 1].
  const __m256i top = _mm256_cvttps_epi32(position), last = _mm256_set1_epi32(t.h - 1);
  const __m256i bottom = _mm256_min_epi32(_mm256_add_epi32(top, _mm256_set1_epi32(1)), last);
  const __m256 wy = _mm256_sub_ps(position, _mm256_cvtepi32_ps(top));

  StoreWeights(wx, wy, _mm256_set1_epi32(-1), reads, i);

  // Pictures beyond 2 GiB never come here.
  const __m256i stride = _mm256_set1_epi32(static_cast<std::int32_t>(t.source.stride));
  const __m256i across = _mm256_slli_epi32(col, 2);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.upper + i), _mm256_add_epi32(_mm256_mullo_epi32(top, stride), across));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.lower + i), _mm256_add_epi32(_mm256_mullo_epi32(bottom, stride), across));
  return true;
}

void TurnRowAvx2(const PixelRegion& in, const RectI& out, const Planet& planet, const Placed& placed, std::uint8_t* row) {
  const Turning t = TurningOf(in, out, planet);
  const bool offsets = std::uint64_t{t.source.stride} * static_cast<std::uint64_t>(t.h) <= std::uint64_t{1} << 31;
  const Reads reads = ReadsScratch(t.count);
  const std::int32_t whole = offsets ? t.count / 8 * 8 : 0;
  for (std::int32_t i = 0; i < whole; i += 8) {
    const std::int32_t x = t.from0 + i;
    const bool oneSide = x + 7 <= t.middle || x > t.middle;
    reads.eight[i / 8] = oneSide && PlaceEight(t, placed, i, reads);
    if (reads.eight[i / 8]) continue;
    TurnFour(t, placed, i, row);
    TurnFour(t, placed, i + 4, row);
  }
  for (std::int32_t i = 0; i < whole; i += 8) {
    if (reads.eight[i / 8]) SampleEight(t.source.first, reads, i, row);
  }
  for (std::int32_t i = whole; i < t.count; i += 4) TurnFour(t, placed, i, row);
}

}  // namespace
}  // namespace Inkora::detail::planet

namespace Inkora::detail::radial {
namespace {

// The lane functions of RadialColumns.h and KernelPixels.h on eight lanes, lane by lane the same
// operations.
[[gnu::always_inline]] inline __m256 Select(__m256 mask, __m256 yes, __m256 no) {
  return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

// Lanes 0 1 4 5 2 3 6 7, as a shuffle of two registers leaves them, back in order.
[[gnu::always_inline]] inline __m256 PairsInOrder(__m256 v) {
  return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0xD8));
}

[[gnu::always_inline]] inline __m256 Log2Lanes(__m256 x) {
  x = _mm256_max_ps(x, _mm256_set1_ps(std::numeric_limits<float>::min()));
  const __m256i bits = _mm256_castps_si256(x);
  __m256i whole = _mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(127));
  __m256 m = _mm256_castsi256_ps(
      _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007FFFFF)), _mm256_set1_epi32(0x3F800000)));
  const __m256 high = _mm256_cmp_ps(m, _mm256_set1_ps(1.41421356f), _CMP_GT_OS);
  m = Select(high, _mm256_mul_ps(m, _mm256_set1_ps(0.5f)), m);
  whole = _mm256_sub_epi32(whole, _mm256_castps_si256(high));
  const __m256 one = _mm256_set1_ps(1);
  const __m256 s = _mm256_div_ps(_mm256_sub_ps(m, one), _mm256_add_ps(m, one)), s2 = _mm256_mul_ps(s, s);
  __m256 series = _mm256_mul_ps(s2, _mm256_set1_ps(1 / 11.0f));
  series = _mm256_mul_ps(s2, _mm256_add_ps(_mm256_set1_ps(1 / 9.0f), series));
  series = _mm256_mul_ps(s2, _mm256_add_ps(_mm256_set1_ps(1 / 7.0f), series));
  series = _mm256_mul_ps(s2, _mm256_add_ps(_mm256_set1_ps(1 / 5.0f), series));
  series = _mm256_mul_ps(s2, _mm256_add_ps(_mm256_set1_ps(1 / 3.0f), series));
  const __m256 log2m = _mm256_mul_ps(_mm256_mul_ps(s, _mm256_add_ps(one, series)), _mm256_set1_ps(2.88539008f));
  return _mm256_add_ps(_mm256_cvtepi32_ps(whole), log2m);
}

[[gnu::always_inline]] inline __m256 Exp2Lanes(__m256 y) {
  y = _mm256_max_ps(_mm256_min_ps(y, _mm256_set1_ps(126)), _mm256_set1_ps(-126));
  const __m256 one = _mm256_set1_ps(1);
  const __m256i n = _mm256_cvtps_epi32(y);
  const __m256 f = _mm256_mul_ps(_mm256_sub_ps(y, _mm256_cvtepi32_ps(n)), _mm256_set1_ps(0.693147181f));
  __m256 p = _mm256_add_ps(_mm256_set1_ps(1 / 720.0f), _mm256_mul_ps(f, _mm256_set1_ps(1 / 5040.0f)));
  p = _mm256_add_ps(_mm256_set1_ps(1 / 120.0f), _mm256_mul_ps(f, p));
  p = _mm256_add_ps(_mm256_set1_ps(1 / 24.0f), _mm256_mul_ps(f, p));
  p = _mm256_add_ps(_mm256_set1_ps(1 / 6.0f), _mm256_mul_ps(f, p));
  p = _mm256_add_ps(_mm256_set1_ps(0.5f), _mm256_mul_ps(f, p));
  p = _mm256_add_ps(one, _mm256_mul_ps(f, p));
  p = _mm256_add_ps(one, _mm256_mul_ps(f, p));
  return _mm256_mul_ps(p, _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_add_epi32(n, _mm256_set1_epi32(127)), 23)));
}

[[gnu::always_inline]] inline __m256 PowLanes(__m256 x, __m256 e) {
  return Exp2Lanes(_mm256_mul_ps(e, Log2Lanes(x)));
}

[[gnu::always_inline]] inline __m256 SinLanes(__m256 x) {
  const __m256 y = _mm256_min_ps(x, _mm256_sub_ps(_mm256_set1_ps(std::numbers::pi_v<float>), x));
  const __m256 y2 = _mm256_mul_ps(y, y);
  __m256 p = _mm256_mul_ps(y2, _mm256_set1_ps(-1 / 39916800.0f));
  p = _mm256_mul_ps(y2, _mm256_add_ps(_mm256_set1_ps(1 / 362880.0f), p));
  p = _mm256_mul_ps(y2, _mm256_add_ps(_mm256_set1_ps(-1 / 5040.0f), p));
  p = _mm256_mul_ps(y2, _mm256_add_ps(_mm256_set1_ps(1 / 120.0f), p));
  p = _mm256_mul_ps(y2, _mm256_add_ps(_mm256_set1_ps(-1 / 6.0f), p));
  return _mm256_mul_ps(y, _mm256_add_ps(_mm256_set1_ps(1), p));
}

[[gnu::always_inline]] inline __m256 Atan2Lanes(__m256 y, __m256 x) {
  const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)), zero = _mm256_setzero_ps();
  const __m256 ax = _mm256_and_ps(x, absMask), ay = _mm256_and_ps(y, absMask);
  const __m256 big = _mm256_max_ps(ax, ay);
  const __m256 t = _mm256_div_ps(_mm256_min_ps(ax, ay), big), t2 = _mm256_mul_ps(t, t);
  __m256 p = _mm256_mul_ps(t2, _mm256_set1_ps(-0.01172120f));
  p = _mm256_mul_ps(t2, _mm256_add_ps(_mm256_set1_ps(0.05265332f), p));
  p = _mm256_mul_ps(t2, _mm256_add_ps(_mm256_set1_ps(-0.11643287f), p));
  p = _mm256_mul_ps(t2, _mm256_add_ps(_mm256_set1_ps(0.19354346f), p));
  p = _mm256_mul_ps(t2, _mm256_add_ps(_mm256_set1_ps(-0.33262347f), p));
  __m256 a = _mm256_mul_ps(t, _mm256_add_ps(_mm256_set1_ps(0.99997726f), p));
  a = Select(_mm256_cmp_ps(ay, ax, _CMP_GT_OS), _mm256_sub_ps(_mm256_set1_ps(1.57079632679f), a), a);
  a = Select(_mm256_cmp_ps(x, zero, _CMP_LT_OS), _mm256_sub_ps(_mm256_set1_ps(3.14159265359f), a), a);
  a = _mm256_xor_ps(a, _mm256_and_ps(_mm256_cmp_ps(y, zero, _CMP_LT_OS), _mm256_set1_ps(-0.0f)));
  return _mm256_andnot_ps(_mm256_cmp_ps(big, zero, _CMP_EQ_OQ), a);
}

[[gnu::always_inline]] inline __m256 FloorLanes(__m256 v) {
  const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256 truncated = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(v));
  const __m256 down =
      _mm256_sub_ps(truncated, _mm256_and_ps(_mm256_cmp_ps(truncated, v, _CMP_GT_OS), _mm256_set1_ps(1)));
  const __m256 whole = _mm256_or_ps(_mm256_cmp_ps(_mm256_and_ps(v, absMask), _mm256_set1_ps(8388608.0f), _CMP_GE_OS),
                                    _mm256_cmp_ps(truncated, v, _CMP_EQ_OQ));
  return Select(whole, v, down);
}

// Eight lanes read from a table of (value, step) pairs at whole `index` plus fraction `f`: each
// lane's pair in one 64-bit read, lanes 0-3 and 4-7 as pairs, then value and step each apart.
[[gnu::always_inline]] inline __m256 PairsAt(const std::vector<float>& table, __m256i index, __m256 f) {
  const auto* pairs = reinterpret_cast<const long long*>(table.data());
  const __m256 low = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(index), 8));
  const __m256 high = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(index, 1), 8));
  const __m256 a = PairsInOrder(_mm256_shuffle_ps(low, high, 0x88));
  const __m256 step = PairsInOrder(_mm256_shuffle_ps(low, high, 0xDD));
  return _mm256_add_ps(a, _mm256_mul_ps(f, step));
}

// AlongTable::Interpolated on eight lanes at `at` (0 where a lane reads nothing).
[[gnu::always_inline]] inline __m256 Interpolated(const AlongTable& table, __m256 at) {
  const __m256 t = _mm256_mul_ps(at, _mm256_set1_ps(table.scale));
  const __m256i index = _mm256_cvttps_epi32(t);
  return PairsAt(table.steps, index, _mm256_sub_ps(t, _mm256_cvtepi32_ps(index)));
}

// AlongTable::WeightAt on eight lanes of a row at dy.
[[gnu::always_inline]] inline __m256 TabledWeight(const AlongTable& table, __m256 dx, float dy) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256 ax = _mm256_and_ps(dx, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
  const __m256 ay = _mm256_set1_ps(std::fabs(dy)), sum = _mm256_add_ps(ax, ay);
  const __m256 some = _mm256_cmp_ps(sum, zero, _CMP_GT_OQ);
  const __m256 t = _mm256_and_ps(some, _mm256_div_ps(ay, Select(some, sum, _mm256_set1_ps(1))));
  const __m256 right = _mm256_cmp_ps(dx, zero, _CMP_GE_OQ), left = _mm256_cmp_ps(dx, zero, _CMP_LT_OQ);
  __m256 p;
  if (dy >= 0) {
    p = Select(right, t, _mm256_sub_ps(_mm256_set1_ps(2), t));
  } else {
    p = Select(left, _mm256_add_ps(_mm256_set1_ps(2), t), _mm256_sub_ps(_mm256_set1_ps(4), t));
  }
  const __m256 d = _mm256_mul_ps(p, _mm256_set1_ps(AlongTable::WeightNodes / 4));
  const __m256i index = _mm256_cvttps_epi32(d);
  return PairsAt(table.weights, index, _mm256_sub_ps(d, _mm256_cvtepi32_ps(index)));
}

// Sector::Weight on eight lanes of a sector with a sweep.
[[gnu::always_inline]] inline __m256 SectorWeight(const RowSetup& s, __m256 dx) {
  const __m256 turn = _mm256_set1_ps(360), sweep = _mm256_set1_ps(s.sector.sweep);
  const __m256 degrees = _mm256_sub_ps(
      _mm256_mul_ps(Atan2Lanes(_mm256_set1_ps(s.dy), dx), _mm256_set1_ps(180 / std::numbers::pi_v<float>)),
      _mm256_set1_ps(s.sector.start));
  const __m256 into = _mm256_sub_ps(degrees, _mm256_mul_ps(turn, FloorLanes(_mm256_div_ps(degrees, turn))));
  const __m256 bump = SinLanes(_mm256_div_ps(_mm256_mul_ps(_mm256_set1_ps(std::numbers::pi_v<float>), into), sweep));
  return _mm256_andnot_ps(_mm256_cmp_ps(into, sweep, _CMP_GT_OS), bump);
}

// How far along its own ray each of eight lanes samples, and the lanes that show their own
// pixel: OneColumn's arithmetic up to the sample's position.
struct Along {
  __m256 factor;
  int kept;  // a bit per lane
};

[[gnu::always_inline]] inline Along AlongOf(const RowSetup& s, __m256 dx, __m256 distances) {
  const __m256 one = _mm256_set1_ps(1), zero = _mm256_setzero_ps();
  if (const AlongTable* table = s.table) {
    const __m256 u = _mm256_mul_ps(distances, _mm256_set1_ps(table->inverseRadius2));
    const __m256 within = _mm256_and_ps(_mm256_cmp_ps(u, one, _CMP_LT_OS), _mm256_cmp_ps(u, zero, _CMP_GT_OS));
    const int moved = _mm256_movemask_ps(within);
    if (moved == 0) return {zero, 0xFF};
    __m256 along = Interpolated(*table, _mm256_and_ps(within, u));
    const __m256 steep = _mm256_cmp_ps(u, _mm256_set1_ps(table->direct), _CMP_LT_OS);
    if (_mm256_movemask_ps(_mm256_and_ps(within, steep)) != 0) {
      const __m256 power = PowLanes(Select(within, u, _mm256_set1_ps(0.5f)), _mm256_set1_ps(table->half));
      along = Select(steep, power, along);
    }
    return {along, ~moved & 0xFF};
  }
  if (const AlongTable* logs = s.logs) {
    const __m256 u = _mm256_mul_ps(distances, _mm256_set1_ps(logs->inverseRadius2));
    const __m256 within = _mm256_and_ps(_mm256_cmp_ps(u, one, _CMP_LT_OS), _mm256_cmp_ps(u, zero, _CMP_GT_OS));
    if (_mm256_movemask_ps(within) == 0) return {zero, 0xFF};
    if (logs->outsideKnown) {
      // dot / r > cos h, squared with the signs kept apart.
      const __m256 dot = _mm256_add_ps(_mm256_mul_ps(dx, _mm256_set1_ps(logs->outsideX)),
                                       _mm256_set1_ps(s.dy * logs->outsideY));
      const float c = logs->outsideCos;
      const __m256 bound = _mm256_mul_ps(distances, _mm256_set1_ps(c * c)), dot2 = _mm256_mul_ps(dot, dot);
      const __m256 outside =
          c >= 0 ? _mm256_and_ps(_mm256_cmp_ps(dot, zero, _CMP_GT_OQ), _mm256_cmp_ps(dot2, bound, _CMP_GT_OQ))
                 : _mm256_or_ps(_mm256_cmp_ps(dot, zero, _CMP_GE_OQ), _mm256_cmp_ps(dot2, bound, _CMP_LT_OQ));
      if (_mm256_movemask_ps(_mm256_andnot_ps(outside, within)) == 0) return {zero, 0xFF};
    }
    const __m256 weight = _mm256_and_ps(within, TabledWeight(*logs, dx, s.dy));
    const int kept = _mm256_movemask_ps(_mm256_cmp_ps(weight, zero, _CMP_EQ_OQ));
    if (kept == 0xFF) return {zero, 0xFF};
    __m256 logarithm = Interpolated(*logs, _mm256_and_ps(within, u));
    const __m256 steep = _mm256_cmp_ps(u, _mm256_set1_ps(logs->direct), _CMP_LT_OS);
    if (_mm256_movemask_ps(_mm256_and_ps(within, steep)) != 0) {
      const __m256 direct = _mm256_mul_ps(_mm256_set1_ps(logs->half), Log2Lanes(Select(within, u, _mm256_set1_ps(0.5f))));
      logarithm = Select(steep, direct, logarithm);
    }
    return {Exp2Lanes(_mm256_mul_ps(weight, logarithm)), kept};
  }
  const __m256 radius = _mm256_set1_ps(s.radius);
  const __m256 r = _mm256_sqrt_ps(distances);
  const __m256 within = _mm256_and_ps(_mm256_cmp_ps(r, radius, _CMP_LT_OS), _mm256_cmp_ps(r, zero, _CMP_GT_OS));
  if (_mm256_movemask_ps(within) == 0) return {zero, 0xFF};
  __m256 weight = one;
  if (s.sector.sweep != 0) weight = SectorWeight(s, dx);
  const __m256 exponent = _mm256_add_ps(one, _mm256_mul_ps(_mm256_set1_ps(s.depth - 1), _mm256_and_ps(within, weight)));
  const int kept = _mm256_movemask_ps(_mm256_cmp_ps(exponent, one, _CMP_EQ_OQ));
  if (kept == 0xFF) return {zero, 0xFF};
  return {_mm256_div_ps(_mm256_mul_ps(radius, PowLanes(_mm256_div_ps(r, radius), exponent)), r), kept};
}

// Columns x … x + 8 × groups - 1 eight at a time, lane by lane the arithmetic of OneColumn. A row
// is done in two passes: the first finds every sample's taps and weights (and copies the pixels
// that stay); the second reads the taps, which the profile showed stalling when each group read
// its own straight after finding them. A group with a sample within a pixel of the picture's
// edge, where only some of its taps are there, goes to FourColumns; a sample farther out shows
// nothing.
void EightColumns(const RowSetup& s, std::int32_t x, std::int32_t groups, const Reads& reads, std::uint8_t* row) {
  const PixelRegion& in = s.in;
  const RectI& pic = in.rect;
  const __m256 centreX = _mm256_set1_ps(s.cx), centreY = _mm256_set1_ps(s.cy);
  const __m256 distanceY = _mm256_set1_ps(s.dy), y2 = _mm256_set1_ps(s.dy * s.dy);
  const __m256 scaleX = _mm256_set1_ps(s.sx), scaleY = _mm256_set1_ps(s.sy);
  const __m256 half = _mm256_set1_ps(0.5f), minusHalf = _mm256_set1_ps(-0.5f);
  const float width = static_cast<float>(pic.Width()), height = static_cast<float>(pic.Height());
  const __m256 pictureLeft = _mm256_set1_ps(static_cast<float>(pic.left));
  const __m256 pictureTop = _mm256_set1_ps(static_cast<float>(pic.top));
  const __m256 innerWidth = _mm256_sub_ps(_mm256_set1_ps(width), half);
  const __m256 innerHeight = _mm256_sub_ps(_mm256_set1_ps(height), half);
  const __m256 outerWidth = _mm256_add_ps(_mm256_set1_ps(width), half);
  const __m256 outerHeight = _mm256_add_ps(_mm256_set1_ps(height), half);
  const __m256i stride = _mm256_set1_epi32(static_cast<std::int32_t>(in.bitmap->Stride()));
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  std::uint8_t* to = row + 4 * std::size_t(x - s.out.left);
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::int32_t i = 8 * g, at = x + i;
    reads.eight[g] = 0;
    // PixelCentres on eight lanes.
    __m256 centres = _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(at), steps)), half);
    if (s.sx != 1) centres = _mm256_div_ps(centres, scaleX);
    const __m256 dx = _mm256_sub_ps(centres, centreX);
    const Along along = AlongOf(s, dx, _mm256_add_ps(_mm256_mul_ps(dx, dx), y2));
    if (along.kept == 0xFF) {
      s.source.Copy(at, 8, to + 4 * std::size_t(i));
      continue;
    }
    const __m256 sampleX = _mm256_mul_ps(_mm256_add_ps(centreX, _mm256_mul_ps(dx, along.factor)), scaleX);
    const __m256 sampleY = _mm256_mul_ps(_mm256_add_ps(centreY, _mm256_mul_ps(distanceY, along.factor)), scaleY);
    const __m256 atX = _mm256_sub_ps(sampleX, pictureLeft), atY = _mm256_sub_ps(sampleY, pictureTop);
    // Both taps of both rows there, or none (PairAt beyond a transparent edge; not finite too).
    const __m256 inner = _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(atX, half, _CMP_GE_OQ), _mm256_cmp_ps(atX, innerWidth, _CMP_LT_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(atY, half, _CMP_GE_OQ), _mm256_cmp_ps(atY, innerHeight, _CMP_LT_OQ)));
    const __m256 reached = _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(atX, minusHalf, _CMP_GT_OQ), _mm256_cmp_ps(atX, outerWidth, _CMP_LT_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(atY, minusHalf, _CMP_GT_OQ), _mm256_cmp_ps(atY, outerHeight, _CMP_LT_OQ)));
    if ((~along.kept & _mm256_movemask_ps(_mm256_andnot_ps(inner, reached))) != 0) {
      FourColumns(s, at, row);
      FourColumns(s, at + 4, row);
      continue;
    }
    reads.eight[g] = 1;
    reads.kept[g] = static_cast<std::uint8_t>(along.kept);
    if (along.kept != 0) s.source.Copy(at, 8, to + 4 * std::size_t(i));
    // Lanes that sample nothing read the picture's first pixels with no weight.
    const __m256i sampled = _mm256_castps_si256(inner);
    const __m256 px = _mm256_sub_ps(atX, half), py = _mm256_sub_ps(atY, half);
    const __m256i ix = _mm256_and_si256(sampled, _mm256_cvttps_epi32(px));
    const __m256i iy = _mm256_and_si256(sampled, _mm256_cvttps_epi32(py));
    StoreWeights(_mm256_sub_ps(px, _mm256_cvtepi32_ps(ix)), _mm256_sub_ps(py, _mm256_cvtepi32_ps(iy)), sampled,
                 reads, i);
    const __m256i upper = _mm256_add_epi32(_mm256_mullo_epi32(iy, stride), _mm256_slli_epi32(ix, 2));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.upper + i), upper);
    // The group's taps lie along a short curve: its ends' rows start on their way while the
    // rest of the row is worked out.
    const std::uint8_t* picture = in.At(pic.left, pic.top);
    const std::size_t rowBytes = in.bitmap->Stride();
    const auto firstTap = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(upper));
    const auto lastTap = static_cast<std::uint32_t>(_mm256_extract_epi32(upper, 7));
    _mm_prefetch(reinterpret_cast<const char*>(picture + firstTap), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(picture + firstTap + rowBytes), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(picture + lastTap), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(picture + lastTap + rowBytes), _MM_HINT_T0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.lower + i),
                        _mm256_and_si256(sampled, _mm256_add_epi32(upper, stride)));
  }

  const std::uint8_t* first = in.At(pic.left, pic.top);
  for (std::int32_t g = 0; g < groups; ++g) {
    if (!reads.eight[g]) continue;
    std::uint8_t* pixels = to + 4 * std::size_t(8 * g);
    if (reads.kept[g] == 0) {
      SampleEight(first, reads, 8 * g, to);
      continue;
    }
    const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    SampleEight(first, reads, 8 * g, to);
    const __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(reads.kept[g]), laneBits), laneBits);
    const __m256i sampledPixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), _mm256_blendv_epi8(sampledPixels, own, keep));
  }
}

}  // namespace
}  // namespace Inkora::detail::radial
#pragma GCC pop_options

namespace Inkora::detail::radial {
namespace {

void WideColumns(const RowSetup& s, std::int32_t x, std::int32_t end, std::uint8_t* row) {
  // Tap offsets from the picture's first pixel fit 32 bits on pictures below 2 GiB.
  // Lanes that sample nothing read two pixels of the picture's first two rows.
  if (s.in.rect.Width() >= 2 && s.in.rect.Height() >= 2 &&
      std::uint64_t{s.in.bitmap->Stride()} * static_cast<std::uint64_t>(s.in.bitmap->PixelSize().height) <
          std::uint64_t{1} << 31) {
    const std::int32_t groups = (end - x) / 8;
    if (groups > 0) {
      EightColumns(s, x, groups, ReadsScratch(8 * groups), row);
      x += 8 * groups;
    }
  }
  NarrowColumns(s, x, end, row);
}

}  // namespace
}  // namespace Inkora::detail::radial
#endif

namespace Inkora::detail {

const EngineSimdKernels& Avx2EngineKernels() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const EngineSimdKernels kernels{
      .radialColumns = radial::WideColumns,
      .planetRow = planet::TurnRowAvx2,
  };
  return kernels;
#else
  return BaselineEngineKernels();
#endif
}

}  // namespace Inkora::detail
