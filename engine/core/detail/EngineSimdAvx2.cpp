// The engine's kernels for processors with AVX2; chosen at run time (EngineSimd.h).
#include <cstdint>
#include <type_traits>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/detail/EngineSimd.h"

#if defined(__x86_64__) && defined(__GNUC__)
// The scratch rows and everything the headers define stay outside the wide instruction set: only
// this file's own kernels below use it.
namespace Inkora::detail::planet {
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
};

Reads ReadsScratch(std::int32_t count) {
  thread_local std::vector<std::uint32_t> words;
  thread_local std::vector<std::uint8_t> groups;
  const std::size_t n = (static_cast<std::size_t>(count) + 7) / 8 * 8;
  if (words.size() < 4 * n) words.resize(4 * n);
  if (groups.size() < n / 8) groups.resize(n / 8);
  return {words.data(), words.data() + n, reinterpret_cast<std::int32_t*>(words.data() + 2 * n),
          reinterpret_cast<std::int32_t*>(words.data() + 3 * n), groups.data()};
}

}  // namespace
}  // namespace Inkora::detail::planet

namespace Inkora::detail::radial {
namespace {

// Per group of eight columns, where the wide path took it: the byte offset of each sample's
// top-left tap from the picture's first pixel, and its weights across and down.
struct WideTaps {
  std::int32_t* offsets;
  float* acrossWeights;
  float* downWeights;
  std::uint8_t* wide;
};

WideTaps WideScratch(std::int32_t groups) {
  thread_local std::vector<std::int32_t> offsets;
  thread_local std::vector<float> weights;
  thread_local std::vector<std::uint8_t> wide;
  const std::size_t n = 8 * static_cast<std::size_t>(groups);
  if (offsets.size() < n) offsets.resize(n);
  if (weights.size() < 2 * n) weights.resize(2 * n);
  if (wide.size() < n / 8) wide.resize(n / 8);
  return {offsets.data(), weights.data(), weights.data() + n, wide.data()};
}

}  // namespace
}  // namespace Inkora::detail::radial

// No "fma": a fused multiply-add would round differently from the baseline's.
#pragma GCC push_options
#pragma GCC target("avx2")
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

  const __m256 unit = _mm256_set1_ps(1 << kWeightBits);
  const __m256 ix = _mm256_sub_ps(one, wx), iy = _mm256_sub_ps(one, wy);
  const auto fixed = [&](__m256 a, __m256 b) {
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(a, b), unit), half));
  };
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.left + i),
                      _mm256_or_si256(fixed(ix, iy), _mm256_slli_epi32(fixed(ix, wy), 16)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.right + i),
                      _mm256_or_si256(fixed(wx, iy), _mm256_slli_epi32(fixed(wx, wy), 16)));

  // Pictures beyond 2 GiB never come here.
  const __m256i stride = _mm256_set1_epi32(static_cast<std::int32_t>(t.source.stride));
  const __m256i across = _mm256_slli_epi32(col, 2);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.upper + i), _mm256_add_epi32(_mm256_mullo_epi32(top, stride), across));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(reads.lower + i), _mm256_add_epi32(_mm256_mullo_epi32(bottom, stride), across));
  return true;
}

// Columns i … i + 7 sampled as PlaceEight found them: FixedSamples' arithmetic on two lanes at once.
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

// All round, columns x … x + 8 × groups - 1 eight at a time, lane by lane the arithmetic of
// FourColumns. A row is done in two passes: the first finds every sample's taps and weights (and
// copies the groups outside the circle); the second reads the taps, which the profile showed
// stalling when each group read its own straight after finding them. Groups near the centre,
// where the power is taken, or with a sample reaching past the picture's pixel centres, go to
// FourColumns.
void TableColumnsAvx2(const RowSetup& s, std::int32_t x, std::int32_t groups, const WideTaps& taps, std::uint8_t* row) {
  const PixelRegion& in = s.in;
  const RectI& pic = in.rect;
  const __m256 centreX = _mm256_set1_ps(s.cx), y2 = _mm256_set1_ps(s.dy * s.dy);
  const __m256 centreY = _mm256_set1_ps(s.cy), distanceY = _mm256_set1_ps(s.dy);
  const __m256 scaleX = _mm256_set1_ps(s.sx), scaleY = _mm256_set1_ps(s.sy);
  const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256 infinity = _mm256_set1_ps(std::numeric_limits<float>::infinity());
  const __m256 pictureLeft = _mm256_set1_ps(static_cast<float>(pic.left));
  const __m256 pictureTop = _mm256_set1_ps(static_cast<float>(pic.top));
  const __m256 halfPixel = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1), zero = _mm256_setzero_ps();
  const __m256 innerWidth = _mm256_sub_ps(_mm256_set1_ps(static_cast<float>(pic.Width())), halfPixel);
  const __m256 innerHeight = _mm256_sub_ps(_mm256_set1_ps(static_cast<float>(pic.Height())), halfPixel);
  const __m256 inverseRadius2 = _mm256_set1_ps(s.table->inverseRadius2), nodes = _mm256_set1_ps(AlongTable::Nodes);
  const __m256 direct = _mm256_set1_ps(AlongTable::Direct);
  const float* values = s.table->values.data();
  const __m256i stride = _mm256_set1_epi32(static_cast<std::int32_t>(in.bitmap->Stride()));
  const __m256i four = _mm256_set1_epi32(4);
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::int32_t at = x + 8 * g;
    taps.wide[g] = 0;
    // PixelCentres on eight lanes.
    __m256 centres = _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(at), steps)),
                                   halfPixel);
    if (s.sx != 1) centres = _mm256_div_ps(centres, scaleX);
    const __m256 dx = _mm256_sub_ps(centres, centreX);
    const __m256 u = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), y2), inverseRadius2);
    const __m256 within = _mm256_and_ps(_mm256_cmp_ps(u, one, _CMP_LT_OQ), _mm256_cmp_ps(u, zero, _CMP_GT_OQ));
    const int moved = _mm256_movemask_ps(within);
    if (moved == 0) {
      s.source.Copy(at, 8, row + 4 * std::size_t(at - s.out.left));
      continue;
    }
    const bool narrow = [&] {
      if (_mm256_movemask_ps(_mm256_and_ps(within, _mm256_cmp_ps(u, direct, _CMP_LT_OQ))) != 0) return true;
      const __m256 t = _mm256_mul_ps(_mm256_and_ps(within, u), nodes);
      const __m256i index = _mm256_cvttps_epi32(t);
      const __m256 f = _mm256_sub_ps(t, _mm256_cvtepi32_ps(index));
      const __m256 a = _mm256_i32gather_ps(values, index, 4), b = _mm256_i32gather_ps(values + 1, index, 4);
      const __m256 along = _mm256_add_ps(a, _mm256_mul_ps(f, _mm256_sub_ps(b, a)));
      const __m256 sampleX = _mm256_mul_ps(_mm256_add_ps(centreX, _mm256_mul_ps(dx, along)), scaleX);
      const __m256 sampleY = _mm256_mul_ps(_mm256_add_ps(centreY, _mm256_mul_ps(distanceY, along)), scaleY);
      const __m256 finite = _mm256_and_ps(_mm256_cmp_ps(_mm256_and_ps(sampleX, absMask), infinity, _CMP_LT_OQ),
                                          _mm256_cmp_ps(_mm256_and_ps(sampleY, absMask), infinity, _CMP_LT_OQ));
      if ((moved & _mm256_movemask_ps(finite)) != 0xFF) return true;
      const __m256 atX = _mm256_sub_ps(sampleX, pictureLeft), atY = _mm256_sub_ps(sampleY, pictureTop);
      const __m256 inner = _mm256_and_ps(
          _mm256_and_ps(_mm256_cmp_ps(atX, halfPixel, _CMP_GE_OQ), _mm256_cmp_ps(atX, innerWidth, _CMP_LT_OQ)),
          _mm256_and_ps(_mm256_cmp_ps(atY, halfPixel, _CMP_GE_OQ), _mm256_cmp_ps(atY, innerHeight, _CMP_LT_OQ)));
      if (_mm256_movemask_ps(inner) != 0xFF) return true;
      const __m256 px = _mm256_sub_ps(atX, halfPixel), py = _mm256_sub_ps(atY, halfPixel);
      const __m256i ix = _mm256_cvttps_epi32(px), iy = _mm256_cvttps_epi32(py);
      _mm256_storeu_ps(taps.acrossWeights + 8 * g, _mm256_sub_ps(px, _mm256_cvtepi32_ps(ix)));
      _mm256_storeu_ps(taps.downWeights + 8 * g, _mm256_sub_ps(py, _mm256_cvtepi32_ps(iy)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(taps.offsets + 8 * g),
                          _mm256_add_epi32(_mm256_mullo_epi32(iy, stride), _mm256_mullo_epi32(ix, four)));
      return false;
    }();
    if (narrow) {
      FourColumns(s, at, row);
      FourColumns(s, at + 4, row);
    } else {
      taps.wide[g] = 1;
    }
  }

  // PlanarTaps for lanes whose two columns lie side by side inside the picture.
  const std::uint8_t* first = in.At(pic.left, pic.top);
  const std::size_t below = in.bitmap->Stride();
  const __m256i low = _mm256_set1_epi32(0xFF);
  const __m256 most = _mm256_set1_ps(255);
  for (std::int32_t g = 0; g < groups; ++g) {
    if (!taps.wide[g]) continue;
    const std::int32_t* offsets = taps.offsets + 8 * g;
    const __m256 wx1 = _mm256_loadu_ps(taps.acrossWeights + 8 * g), wy1 = _mm256_loadu_ps(taps.downWeights + 8 * g);
    const __m256 wx0 = _mm256_sub_ps(one, wx1), wy0 = _mm256_sub_ps(one, wy1);
    const __m256 w[4] = {_mm256_mul_ps(wx0, wy0), _mm256_mul_ps(wx1, wy0), _mm256_mul_ps(wx0, wy1),
                         _mm256_mul_ps(wx1, wy1)};
    // Lanes 0, 1, 4, 5 in one register and 2, 3, 6, 7 in the other, so the in-half shuffles
    // below put the taps back in column order.
    const auto pairs = [&](std::size_t down, int a, int b, int c, int d) {
      const auto at = [&](int lane) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + down + static_cast<std::size_t>(offsets[lane])));
      };
      return _mm256_set_m128i(_mm_unpacklo_epi64(at(c), at(d)), _mm_unpacklo_epi64(at(a), at(b)));
    };
    const __m256 top0 = _mm256_castsi256_ps(pairs(0, 0, 1, 4, 5)), top1 = _mm256_castsi256_ps(pairs(0, 2, 3, 6, 7));
    const __m256 bottom0 = _mm256_castsi256_ps(pairs(below, 0, 1, 4, 5));
    const __m256 bottom1 = _mm256_castsi256_ps(pairs(below, 2, 3, 6, 7));
    const __m256i t[4] = {_mm256_castps_si256(_mm256_shuffle_ps(top0, top1, _MM_SHUFFLE(2, 0, 2, 0))),
                          _mm256_castps_si256(_mm256_shuffle_ps(top0, top1, _MM_SHUFFLE(3, 1, 3, 1))),
                          _mm256_castps_si256(_mm256_shuffle_ps(bottom0, bottom1, _MM_SHUFFLE(2, 0, 2, 0))),
                          _mm256_castps_si256(_mm256_shuffle_ps(bottom0, bottom1, _MM_SHUFFLE(3, 1, 3, 1)))};
    const auto channel = [&](int shift) {
      const auto of = [&](int k) {
        return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(t[k], shift), low));
      };
      __m256 sum = _mm256_mul_ps(w[0], of(0));
      for (int k = 1; k < 4; ++k) sum = _mm256_add_ps(sum, _mm256_mul_ps(w[k], of(k)));
      return sum;
    };
    const __m256 alpha = _mm256_max_ps(_mm256_min_ps(channel(24), most), zero);
    const auto rounded = [&](__m256 c) {
      return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_max_ps(_mm256_min_ps(c, alpha), zero), halfPixel));
    };
    const __m256i pixels =
        _mm256_or_si256(_mm256_or_si256(rounded(channel(0)), _mm256_slli_epi32(rounded(channel(8)), 8)),
                        _mm256_or_si256(_mm256_slli_epi32(rounded(channel(16)), 16), _mm256_slli_epi32(rounded(alpha), 24)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 4 * std::size_t(x + 8 * g - s.out.left)), pixels);
  }
}

}  // namespace
}  // namespace Inkora::detail::radial
#pragma GCC pop_options

namespace Inkora::detail::radial {
namespace {

void WideColumns(const RowSetup& s, std::int32_t x, std::int32_t end, std::uint8_t* row) {
  // Tap offsets from the picture's first pixel fit 32 bits on pictures below 2 GiB.
  if (s.table && !s.in.IsEmpty() &&
      std::uint64_t{s.in.bitmap->Stride()} * static_cast<std::uint64_t>(s.in.bitmap->PixelSize().height) <
          std::uint64_t{1} << 31) {
    const std::int32_t groups = (end - x) / 8;
    if (groups > 0) {
      TableColumnsAvx2(s, x, groups, WideScratch(groups), row);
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
