#include "engine/core/TinyPlanetEffect.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/detail/KernelPixels.h"
#include "engine/core/detail/StretchMargin.h"
#include "platform/graphics/detail/Rects.h"
#include "platform/graphics/detail/Simd.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace Inkora {
namespace {

using namespace Platform::Graphics;

constexpr float kPi = std::numbers::pi_v<float>;

// With (u, v) the pixel centre in [-1, 1]² of the rectangle and ρ = |(u, v)|:
// - height q of the panorama (0 bottom, 1 top): stereographic q = (2/π) atan(ρ / k) with
//   k = zoom / 5, so the horizon (q = 0.5) sits at ρ = k, a larger zoom a larger planet; "linear"
//   mixes towards q = ρ / (2k) (clamped), which reaches the sky's top instead of approaching it;
//   "fromTop" mixes towards 1 - q (the top row in the middle: a tunnel); "horizont" adds to q.
// - column: the angle clockwise from straight up, plus "rotate" degrees, once round.
// - "blur" hides the seam where the panorama's ends meet: the turn covers the first 1 - β of
//   the columns (β = blur / 2) and cross-fades the first β into the columns beyond, so both
//   sides of the seam show the same column.
// Columns wrap, rows repeat their edge.
//
// A row is done in two passes. The first places each column: the row it samples and its angle.
// Only the turn and the seam move a placed column, so the effect keeps its placed rows between
// renders, and a rotation step does the second pass alone, which turns angles into columns and
// samples. Every step works on four columns at a time (eight where the processor has 256-bit
// vectors) and pads a short group, so no pixel's bytes depend on which others are drawn with it
// or on the instruction set.
struct Planet {
  float zoom, turn, seam, linear, fromTop, horizont;
  float width, height;
};

Planet PlanetOf(std::span<const float> k, const RectI& pic) {
  return {std::max(k[1], 0.1f) / 5,
          k[2] / 360,
          std::clamp(k[3], 0.0f, 1.0f) / 2,
          std::clamp(k[4], 0.0f, 1.0f),
          std::clamp(k[5], 0.0f, 1.0f),
          k[6],
          static_cast<float>(pic.Width()),
          static_cast<float>(pic.Height())};
}

#if defined(__SSE2__)
// Rows and angles of a picture row's canonical columns, 0 … (width - 1) / 2: every other column
// mirrors one of them, with the same row and the negated angle, since pixel x has
// u = (2x + 1 - width) / width, exactly the negative of its mirror's.
struct Placed {
  const float* positions;  // the sample row, less half a pixel, within the picture's rows
  const float* angles;     // in turns
};

// Floats a placed row takes: positions, then angles, each rounded up to whole groups.
std::size_t PlacedSpan(std::int32_t width) { return (static_cast<std::size_t>((width - 1) / 2 + 1) + 3) / 4 * 4; }

// Scratch a thread keeps between calls for a row placed where it is drawn.
float* PlanetScratch(std::size_t floats) {
  thread_local std::vector<float> buffer;
  if (buffer.size() < floats) buffer.resize(floats);
  return buffer.data();
}

[[gnu::always_inline]] inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// The canonical columns of the picture row at height v into `values` (PlacedSpan floats of
// positions, then as many of angles).
Placed Place(const Planet& planet, float v, float* values) {
  const __m128 one = _mm_set1_ps(1), zero = _mm_setzero_ps(), two = _mm_set1_ps(2), half = _mm_set1_ps(0.5f);
  const __m128 vv = _mm_set1_ps(v * v), minusV = _mm_set1_ps(-v), width = _mm_set1_ps(planet.width);
  const __m128 zoom = _mm_set1_ps(planet.zoom), twoZoom = _mm_set1_ps(2 * planet.zoom);
  const __m128 linear = _mm_set1_ps(planet.linear), fromTop = _mm_set1_ps(planet.fromTop);
  const __m128 horizont = _mm_set1_ps(planet.horizont), height = _mm_set1_ps(planet.height);
  const __m128 lastRow = _mm_set1_ps(planet.height - 0.5f);
  const __m128i lanes = _mm_setr_epi32(0, 2, 4, 6);
  const __m128 perTurn = _mm_set1_ps(2 * kPi);
  const std::int32_t w = static_cast<std::int32_t>(planet.width);
  const std::size_t span = PlacedSpan(w);
  float* positions = values;
  float* angles = values + span;
  for (std::int32_t x = 0; x <= (w - 1) / 2; x += 4, positions += 4, angles += 4) {
    const __m128i twice = _mm_add_epi32(_mm_set1_epi32(2 * x + 1 - w), lanes);
    const __m128 u = _mm_div_ps(_mm_cvtepi32_ps(twice), width);
    const __m128 rho = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(u, u), vv));
    const __m128 stereo = _mm_mul_ps(_mm_set1_ps(2 / kPi), detail::FastAtan2(rho, zoom));
    // A mix of weight 0 adds ±0: leaving it out gives the same bits.
    __m128 q = stereo;
    if (planet.linear != 0) {
      q = _mm_add_ps(q, _mm_mul_ps(linear, _mm_sub_ps(_mm_min_ps(_mm_div_ps(rho, twoZoom), one), stereo)));
    }
    if (planet.fromTop != 0) q = _mm_add_ps(q, _mm_mul_ps(fromTop, _mm_sub_ps(one, _mm_mul_ps(two, q))));
    q = _mm_add_ps(q, horizont);
    q = _mm_max_ps(_mm_min_ps(q, one), zero);
    const __m128 row = _mm_mul_ps(_mm_sub_ps(one, q), height);
    _mm_storeu_ps(positions, _mm_sub_ps(_mm_max_ps(_mm_min_ps(row, lastRow), half), half));
    _mm_storeu_ps(angles, _mm_div_ps(detail::FastAtan2(u, minusV), perTurn));
  }
  return {values, values + span};
}

// The placed rows of a picture kept between renders: they depend on its size and on the
// settings but the turn and the seam, so a rotation step or a new blur only turns them. A row is
// placed at its first render by the thread drawing it (no two threads draw one row); a picture
// beyond kKeptPixels has each row placed where it is drawn instead, as they cost 4 bytes a pixel.
class PlacedRows final : public KernelState {
 public:
  static constexpr std::int64_t kKeptPixels = std::int64_t{1} << 24;

  // On the rendering thread, before the rows.
  void Prepare(const CustomKernelArgs& args) {
    const auto key = KeyOf(args);
    if (key == key_) return;
    key_ = key;
    values_.clear();
    placed_.clear();
    if (!key_) {
      values_.shrink_to_fit();
      placed_.shrink_to_fit();
      return;
    }
    span_ = PlacedSpan(key_->width);
    values_.resize(2 * span_ * static_cast<std::size_t>(key_->height));
    placed_.assign(static_cast<std::size_t>(key_->height), 0);
  }

  // Row r of the picture (at height v), placed now if it was not yet; nothing when the rows
  // kept are not for these arguments.
  std::optional<Placed> Row(const CustomKernelArgs& args, const Planet& planet, std::int32_t r, float v) {
    if (!key_ || KeyOf(args) != key_ || r < 0 || r >= key_->height) return std::nullopt;
    float* values = values_.data() + 2 * span_ * static_cast<std::size_t>(r);
    if (!placed_[static_cast<std::size_t>(r)]) {
      Place(planet, v, values);
      placed_[static_cast<std::size_t>(r)] = 1;
    }
    return Placed{values, values + span_};
  }

 private:
  // What placing reads: the picture's size and the constants but the turn and the seam, bit for bit.
  struct Key {
    std::int32_t width, height;
    std::uint32_t zoom, linear, fromTop, horizont;
    bool operator==(const Key&) const = default;
  };

  static std::optional<Key> KeyOf(const CustomKernelArgs& args) {
    const RectI& pic = args.inputs[0].rect;
    if (pic.IsEmpty() || std::int64_t{pic.Width()} * pic.Height() > kKeptPixels) return std::nullopt;
    const auto bits = [&](std::size_t i) { return std::bit_cast<std::uint32_t>(args.constants[i]); };
    return Key{static_cast<std::int32_t>(pic.Width()), static_cast<std::int32_t>(pic.Height()), bits(TinyPlanetEffect::Zoom), bits(TinyPlanetEffect::Linear),
               bits(TinyPlanetEffect::FromTop), bits(TinyPlanetEffect::Horizont)};
  }

  std::optional<Key> key_;
  std::size_t span_ = 0;
  std::vector<float> values_;
  std::vector<std::uint8_t> placed_;
};

// The picture's rows, found once per row of output.
struct Source {
  const std::uint8_t* first;
  std::size_t stride;
  const std::uint8_t* Row(std::int32_t y) const { return first + stride * static_cast<std::size_t>(y); }
};

// floor on four lanes within ±2³¹, where a float's integer part is a whole 32-bit number.
[[gnu::always_inline]] inline __m128 SmallFloor(__m128 v) {
  const __m128 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(v));
  return _mm_sub_ps(truncated, _mm_and_ps(_mm_cmpgt_ps(truncated, v), _mm_set1_ps(1)));
}

// PairsAt for the positions the kernel makes: columns in [0, 2 × count] wrapped.
[[gnu::always_inline]] inline void ColumnPairs(__m128 v, std::int32_t count, detail::SamplePairs4& pairs) {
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
[[gnu::always_inline]] inline void RowPairs(__m128 p, std::int32_t count, detail::SamplePairs4& pairs) {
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
[[gnu::always_inline]] inline __m128 Sample(const Source& in, const detail::SamplePairs4& cols,
                                            const detail::SamplePairs4& rows, int lane) {
  const std::uint8_t* top = in.Row(rows.first[lane]);
  const std::uint8_t* bottom = in.Row(rows.second[lane]);
  const std::int32_t c0 = cols.first[lane], c1 = cols.second[lane];
  __m128 p00, p01, p10, p11;
  if (c1 == c0 + 1) {
    Neighbours(top + 4 * std::size_t(c0), p00, p01);
    Neighbours(bottom + 4 * std::size_t(c0), p10, p11);
  } else {
    p00 = detail::Widened(top + 4 * std::size_t(c0));
    p01 = detail::Widened(top + 4 * std::size_t(c1));
    p10 = detail::Widened(bottom + 4 * std::size_t(c0));
    p11 = detail::Widened(bottom + 4 * std::size_t(c1));
  }
  const float wx = cols.weight[lane], wy = rows.weight[lane];
  // A tap of weight 0 adds +0: the same bytes as leaving it out.
  __m128 sum = _mm_mul_ps(_mm_set1_ps((1 - wx) * (1 - wy)), p00);
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(wx * (1 - wy)), p01));
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps((1 - wx) * wy), p10));
  return _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(wx * wy), p11));
}

// The two pixels a tap pair reads from a row, side by side.
[[gnu::always_inline]] inline __m128i PairOf(const std::uint8_t* line, std::int32_t c0, std::int32_t c1) {
  if (c1 == c0 + 1) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + 4 * std::size_t(c0)));
  std::int32_t a, b;
  std::memcpy(&a, line + 4 * std::size_t(c0), 4);
  std::memcpy(&b, line + 4 * std::size_t(c1), 4);
  return _mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b));
}

// Bilinear weights in 14-bit fixed point for four lanes: per lane the two weights of its left
// column in one 32-bit word (upper row in the low half), and those of its right column.
constexpr int kWeightBits = 14;
struct FixedWeights {
  __m128i left, right;
};

[[gnu::always_inline]] inline FixedWeights FixedWeightsOf(const detail::SamplePairs4& cols,
                                                          const detail::SamplePairs4& rows) {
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
[[gnu::always_inline]] inline __m128i FixedSum(const Source& in, const detail::SamplePairs4& cols,
                                               const detail::SamplePairs4& rows, const FixedWeights& weights) {
  const __m128i zero = _mm_setzero_si128();
  const std::int32_t c0 = cols.first[lane], c1 = cols.second[lane];
  const __m128i both = _mm_unpacklo_epi8(PairOf(in.Row(rows.first[lane]), c0, c1), PairOf(in.Row(rows.second[lane]), c0, c1));
  constexpr int kLane = lane * 0x55;
  return _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(both, zero), _mm_shuffle_epi32(weights.left, kLane)),
                       _mm_madd_epi16(_mm_unpackhi_epi8(both, zero), _mm_shuffle_epi32(weights.right, kLane)));
}

// Four lanes' samples rounded to bytes, as four pixels. A premultiplied colour stays valid:
// every channel is weighed alike, so none exceeds alpha.
[[gnu::always_inline]] inline __m128i FixedSamples(const Source& in, const detail::SamplePairs4& cols,
                                                   const detail::SamplePairs4& rows, const FixedWeights& weights) {
  const __m128i round = _mm_set1_epi32(1 << (kWeightBits - 1));
  const auto rounded = [&](__m128i sum) { return _mm_srai_epi32(_mm_add_epi32(sum, round), kWeightBits); };
  const __m128i low = _mm_packs_epi32(rounded(FixedSum<0>(in, cols, rows, weights)), rounded(FixedSum<1>(in, cols, rows, weights)));
  const __m128i high = _mm_packs_epi32(rounded(FixedSum<2>(in, cols, rows, weights)), rounded(FixedSum<3>(in, cols, rows, weights)));
  return _mm_packus_epi16(low, high);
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
  Source source;
  std::int32_t w, h, from0, count, middle;
  __m128 turn, keep, seam, width;
};

Turning TurningOf(const PixelRegion& in, const RectI& out, const Planet& planet) {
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
  detail::SamplePairs4 cols, pairRows;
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
  detail::SamplePairs4 beyond;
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

void TurnRow(const PixelRegion& in, const RectI& out, const Planet& planet, const Placed& placed, std::uint8_t* row) {
  const Turning t = TurningOf(in, out, planet);
  for (std::int32_t i = 0; i < t.count; i += 4) TurnFour(t, placed, i, row);
}

#if defined(__x86_64__) && defined(__GNUC__)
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

// No "fma": a fused multiply-add would round differently from the baseline's.
#pragma GCC push_options
#pragma GCC target("avx2")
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
#pragma GCC pop_options
#endif

#else
// Row y of the output, at height v of the picture.
void PlanetRow(const PixelRegion& in, const RectI& out, const Planet& planet, float v, std::uint8_t* row) {
  const RectI& pic = in.rect;
  const std::int32_t w = pic.Width();
  for (std::int32_t x = out.left; x < out.right; ++x) {
    const float u = static_cast<float>(2 * std::int64_t{x - pic.left} + 1 - w) / planet.width;
    const float rho = std::sqrt(u * u + v * v);
    const float stereo = 2 / kPi * detail::FastAtan2(rho, planet.zoom);
    float q = stereo + planet.linear * (std::min(rho / (2 * planet.zoom), 1.0f) - stereo);
    q = std::clamp(q + planet.fromTop * (1 - 2 * q) + planet.horizont, 0.0f, 1.0f);
    float around = detail::FastAtan2(u, -v) / (2 * kPi) + planet.turn;
    around -= std::floor(around);
    const float s = around * (1 - planet.seam), sy = static_cast<float>(pic.top) + (1 - q) * planet.height;
    const float left = static_cast<float>(pic.left);
    detail::Color4 c = detail::Bilinear(in, left + s * planet.width, sy, detail::Edge::Wrap, detail::Edge::Clamp);
    if (s < planet.seam) {
      const float fade = 1 - s / planet.seam;
      const detail::Color4 other = detail::Bilinear(in, left + (s + 1 - planet.seam) * planet.width, sy,
                                                    detail::Edge::Wrap, detail::Edge::Clamp);
      for (int k = 0; k < 4; ++k) c.c[k] += fade * (other.c[k] - c.c[k]);
    }
    detail::StoreColor(row, x - out.left, c);
  }
}
#endif

void TinyPlanetRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  if (in.IsEmpty() || !detail::AllFinite(args.constants)) {
    detail::CopyRow(in, args.output, y, row);
    return;
  }
  const Planet planet = PlanetOf(args.constants, in.rect);
  const std::int32_t r = y - in.rect.top;
  const float v = static_cast<float>(2 * std::int64_t{r} + 1 - in.rect.Height()) / planet.height;
#if defined(__SSE2__)
  auto* kept = static_cast<PlacedRows*>(args.state);
  std::optional<Placed> placed = kept ? kept->Row(args, planet, r, v) : std::nullopt;
  if (!placed) placed = Place(planet, v, PlanetScratch(2 * PlacedSpan(in.rect.Width())));
#if defined(__x86_64__) && defined(__GNUC__)
  if (Platform::Graphics::detail::ActiveSimdLevel() != Platform::Graphics::detail::SimdLevel::Baseline) {
    TurnRowAvx2(in, args.output, planet, *placed, row);
    return;
  }
#endif
  TurnRow(in, args.output, planet, *placed, row);
#else
  PlanetRow(in, args.output, planet, v, row);
#endif
}

// The pixels whose samples may read a change: its rows are a band of radii (the height follows
// the radius monotonically), its columns a few sectors (the turn, and the seam's second sample);
// the box around those annular sectors, with slack for the kernel's float arithmetic. Also the
// change itself, where the output lay over it.
std::optional<RectI> TinyPlanetChange(std::uint32_t, const RectI& changed, const RectI& inputBounds,
                                      std::span<const float> k, const EffectScale&) {
  namespace gd = Platform::Graphics::detail;
  const RectI hit = gd::Intersect(changed, inputBounds);
  if (hit.IsEmpty() || !detail::AllFinite(k)) return changed;
  // The whole picture: its bounds, which the kernel is normalised to, may have moved too.
  if (gd::Contains(changed, inputBounds)) return std::nullopt;
  const double zoom = std::max(k[1], 0.1f) / 5.0, turn = k[2] / 360.0;
  const double seam = std::clamp(k[3], 0.0f, 1.0f) / 2.0, linear = std::clamp(k[4], 0.0f, 1.0f);
  const double fromTop = std::clamp(k[5], 0.0f, 1.0f), horizont = k[6];
  const double width = inputBounds.Width(), height = inputBounds.Height();
  constexpr double kSlack = 2;  // pixels of sample position
  constexpr double kTau = 2 * std::numbers::pi;

  // Rows: sample heights that read the changed rows (clamped rows reach the picture's edge),
  // then the radii whose height lies there.
  const double rowLo = hit.top == inputBounds.top ? -HUGE_VAL : hit.top - inputBounds.top - 0.5 - kSlack;
  const double rowHi = hit.bottom == inputBounds.bottom ? HUGE_VAL : hit.bottom - inputBounds.top + 0.5 + kSlack;
  const auto rowAt = [&](double rho) {
    const double stereo = 2 / std::numbers::pi * std::atan(rho / zoom);
    double q = stereo + linear * (std::min(1.0, rho / (2 * zoom)) - stereo);
    q = std::clamp(q + fromTop * (1 - 2 * q) + horizont, 0.0, 1.0);
    return (1 - q) * height;
  };
  constexpr double kFarthest = 1.5;  // beyond every pixel centre of [-1, 1]²
  const bool rising = rowAt(kFarthest) >= rowAt(0);
  const auto within = [&](double rho) {
    const double row = rowAt(rho);
    return row >= rowLo && row <= rowHi;
  };
  // The first radius for which `beyond` holds, on a monotonic `beyond`.
  const auto first = [&](auto beyond) {
    if (beyond(0.0)) return 0.0;
    if (!beyond(kFarthest)) return kFarthest;
    double lo = 0, hi = kFarthest;
    for (int i = 0; i < 60; ++i) {
      const double mid = (lo + hi) / 2;
      (beyond(mid) ? hi : lo) = mid;
    }
    return hi;
  };
  double inner = 0, outer = kFarthest;
  if (rowAt(kFarthest) == rowAt(0)) {
    if (!within(0)) return changed;
  } else {
    inner = first([&](double rho) { return rising ? rowAt(rho) >= rowLo : rowAt(rho) <= rowHi; });
    outer = first([&](double rho) { return rising ? rowAt(rho) > rowHi : rowAt(rho) < rowLo; });
    if (!within(inner) && !within(outer) && !within((inner + outer) / 2)) return changed;
  }

  // Columns: sample positions across that read the changed columns, a picture's width apart.
  const double colLo = hit.left - inputBounds.left - 0.5 - kSlack, colHi = hit.right - inputBounds.left + 0.5 + kSlack;
  const double keep = 1 - seam;
  // Sectors as fractions of a turn from straight up: where `around` is in [a0, a1].
  std::vector<std::pair<double, double>> sectors;
  for (int n = -1; n <= 1; ++n) {
    const double lo = colLo + n * width, hi = colHi + n * width;
    // The sample itself: position around × keep × width.
    const double mainLo = std::max(lo, 0.0), mainHi = std::min(hi, keep * width);
    if (mainLo <= mainHi) sectors.emplace_back(mainLo / (keep * width), mainHi / (keep * width));
    // The seam's second sample: (around × keep + keep) × width, for around × keep < seam.
    if (seam > 0) {
      const double seamLo = std::max(lo, keep * width), seamHi = std::min(hi, width);
      if (seamLo <= seamHi) sectors.emplace_back(seamLo / width / keep - 1, seamHi / width / keep - 1);
    }
  }
  RectI area = changed;
  for (auto [a0, a1] : sectors) {
    // The angle clockwise from straight up, in turns; `around` wraps, so the slack reaches over.
    const double t0 = a0 - turn - 1e-4, t1 = a1 - turn + 1e-4;
    double uLo = HUGE_VAL, uHi = -HUGE_VAL, vLo = HUGE_VAL, vHi = -HUGE_VAL;
    const auto take = [&](double rho, double t) {
      const double u = rho * std::sin(kTau * t), v = -rho * std::cos(kTau * t);
      uLo = std::min(uLo, u), uHi = std::max(uHi, u), vLo = std::min(vLo, v), vHi = std::max(vHi, v);
    };
    if (t1 - t0 >= 1) {
      take(outer, 0), take(outer, 0.25), take(outer, 0.5), take(outer, 0.75);
    } else {
      for (double rho : {inner, outer}) take(rho, t0), take(rho, t1);
      for (double quarter = std::ceil(t0 * 4); quarter <= t1 * 4; ++quarter) take(outer, quarter / 4);
    }
    // Pixel x has its centre at u = (2x + 1) / width - 1 of the picture.
    const auto pixels = [](double lo, double hi, double size, std::int32_t origin, std::int32_t& from, std::int32_t& to) {
      from = gd::ClampToInt(std::floor(origin + ((lo + 1) * size - 1) / 2) - 1);
      to = gd::ClampToInt(std::ceil(origin + ((hi + 1) * size - 1) / 2) + 2);
    };
    RectI box;
    pixels(uLo, uHi, width, inputBounds.left, box.left, box.right);
    pixels(vLo, vHi, height, inputBounds.top, box.top, box.bottom);
    area = gd::Union(area, gd::Intersect(box, inputBounds));
  }
  return area;
}

}  // namespace

std::shared_ptr<const Platform::Graphics::EffectDefinition> TinyPlanetEffect::Definition() {
  static const auto definition = std::make_shared<const EffectDefinition>(EffectDefinition{
      .id = Id,
      .displayName = "TinyPlanet",
      .constantCount = ConstantCount,
      .properties = {{"height", EffectPropertyType::Float, 0, {1, 0}, {}},
                     {"zoom", EffectPropertyType::Float, 1, {50, 0}, [](float v) { return std::max(v / 20, 0.1f); }},
                     {"rotate", EffectPropertyType::Float, 2, {100, 0}, {}},
                     {"blur", EffectPropertyType::Float, 3, {50, 0}, [](float v) { return v / 100; }},
                     {"linear", EffectPropertyType::Float, 4, {0, 0}, {}},
                     {"fromTop", EffectPropertyType::Float, 5, {0, 0}, {}},
                     {"horizont", EffectPropertyType::Float, 6, {50, 0}, [](float v) { return (v - 50) / 100; }}},
      .outputRect = {},
      .inputRect = detail::WholeInput,
      .rowKernel = TinyPlanetRow,
      .outputChange = TinyPlanetChange,
#if defined(__SSE2__)
      .makeState = [] { return std::make_unique<PlacedRows>(); },
      .prepareState = [](const CustomKernelArgs& args) { static_cast<PlacedRows*>(args.state)->Prepare(args); },
#endif
  });
  return definition;
}

}  // namespace Inkora
