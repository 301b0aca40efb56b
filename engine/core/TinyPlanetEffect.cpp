#include "engine/core/TinyPlanetEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/detail/KernelPixels.h"
#include "engine/core/detail/StretchMargin.h"
#include "platform/graphics/detail/Rects.h"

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
// A row is done in two passes over scratch rows. The first places each column: the row it
// samples and its angle. Pixel x has u = (2x + 1 - width) / width, exactly the negative of its
// mirror's across the middle, so a mirrored column gets the same row and the negated angle
// without its root and arc tangents. The second pass turns angles into columns and samples.
// Every step works on four columns at a time and pads a short group, so no pixel's bytes depend
// on which others are drawn with it.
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
// Scratch rows a thread keeps between calls: samples' rows, then angles (in turns).
float* PlanetScratch(std::size_t floats) {
  thread_local std::vector<float> buffer;
  if (buffer.size() < floats) buffer.resize(floats);
  return buffer.data();
}

[[gnu::always_inline]] inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// Rows (from the picture's top) and angles in turns of columns from … to - 1 of the picture at
// height v, into `rows` and `angles`; a short last group writes up to three more.
void Place(const Planet& planet, float v, std::int32_t from, std::int32_t to, float* rows, float* angles) {
  const __m128 one = _mm_set1_ps(1), zero = _mm_setzero_ps(), two = _mm_set1_ps(2);
  const __m128 vv = _mm_set1_ps(v * v), minusV = _mm_set1_ps(-v), width = _mm_set1_ps(planet.width);
  const __m128 zoom = _mm_set1_ps(planet.zoom), twoZoom = _mm_set1_ps(2 * planet.zoom);
  const __m128 linear = _mm_set1_ps(planet.linear), fromTop = _mm_set1_ps(planet.fromTop);
  const __m128 horizont = _mm_set1_ps(planet.horizont), height = _mm_set1_ps(planet.height);
  const __m128i lanes = _mm_setr_epi32(0, 2, 4, 6);
  const __m128 perTurn = _mm_set1_ps(2 * kPi);
  const std::int32_t w = static_cast<std::int32_t>(planet.width);
  for (std::int32_t x = from; x < to; x += 4, rows += 4, angles += 4) {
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
    _mm_storeu_ps(rows, _mm_mul_ps(_mm_sub_ps(one, q), height));
    _mm_storeu_ps(angles, _mm_div_ps(detail::FastAtan2(u, minusV), perTurn));
  }
}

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

// PairsAt for the positions the kernel makes: columns in [0, 2 × count] wrapped, rows in
// [0, count] repeating the edge.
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

[[gnu::always_inline]] inline void RowPairs(__m128 v, std::int32_t count, detail::SamplePairs4& pairs) {
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 p = _mm_sub_ps(_mm_max_ps(_mm_min_ps(v, _mm_set1_ps(static_cast<float>(count) - 0.5f)), half), half);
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

// Bilinear weights in 14-bit fixed point for four lanes: per lane the two weights of its upper
// row in one 32-bit word (left in the low half), and those of its lower row.
constexpr int kWeightBits = 14;
struct FixedWeights {
  alignas(16) std::int32_t upper[4], lower[4];
};

[[gnu::always_inline]] inline void FixedWeightsOf(const detail::SamplePairs4& cols, const detail::SamplePairs4& rows,
                                                  FixedWeights& weights) {
  const __m128 one = _mm_set1_ps(1), unit = _mm_set1_ps(1 << kWeightBits), half = _mm_set1_ps(0.5f);
  const __m128 wx = _mm_load_ps(cols.weight), wy = _mm_load_ps(rows.weight);
  const __m128 ix = _mm_sub_ps(one, wx), iy = _mm_sub_ps(one, wy);
  const auto fixed = [&](__m128 a, __m128 b) { return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(a, b), unit), half)); };
  _mm_store_si128(reinterpret_cast<__m128i*>(weights.upper), _mm_or_si128(fixed(ix, iy), _mm_slli_epi32(fixed(wx, iy), 16)));
  _mm_store_si128(reinterpret_cast<__m128i*>(weights.lower), _mm_or_si128(fixed(ix, wy), _mm_slli_epi32(fixed(wx, wy), 16)));
}

// A bilinear sample in fixed point, rounded to bytes, for lane `lane`. A premultiplied colour
// stays valid: every channel is weighed alike, so none exceeds alpha.
[[gnu::always_inline]] inline std::int32_t FixedSample(const Source& in, const detail::SamplePairs4& cols,
                                                       const detail::SamplePairs4& rows, const FixedWeights& weights,
                                                       int lane) {
  const __m128i zero = _mm_setzero_si128();
  const std::int32_t c0 = cols.first[lane], c1 = cols.second[lane];
  // B0 G0 R0 A0 B1 G1 R1 A1 as words, then the channel pairs B0 B1 G0 G1 … for the multiply-add.
  const auto channels = [&](std::int32_t y) {
    const __m128i words = _mm_unpacklo_epi8(PairOf(in.Row(y), c0, c1), zero);
    return _mm_unpacklo_epi16(words, _mm_srli_si128(words, 8));
  };
  __m128i sum = _mm_add_epi32(_mm_madd_epi16(channels(rows.first[lane]), _mm_set1_epi32(weights.upper[lane])),
                              _mm_madd_epi16(channels(rows.second[lane]), _mm_set1_epi32(weights.lower[lane])));
  sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << (kWeightBits - 1))), kWeightBits);
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(sum, sum), sum);
  return _mm_cvtsi128_si32(packed);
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

// Row y of the output, at height v of the picture.
void PlanetRow(const PixelRegion& in, const RectI& out, const Planet& planet, float v, std::uint8_t* row) {
  const RectI& pic = in.rect;
  const std::int32_t w = pic.Width(), h = pic.Height();
  // Columns of the picture, from0 … to0 - 1; a mirror of column x is w - 1 - x.
  const std::int32_t from0 = out.left - pic.left, to0 = out.right - pic.left, count = to0 - from0;
  float* rows = PlanetScratch(2 * std::size_t(count) + 16);
  float* angles = rows + count + 8;
  // Placed: the columns up to the middle, and those whose mirror is not drawn; the rest mirror.
  const std::int32_t middle = (w - 1) / 2;
  const std::int32_t leftEnd = std::min(to0, middle + 1), rightFrom = std::max(from0, w - from0);
  if (from0 < leftEnd) Place(planet, v, from0, leftEnd, rows, angles);
  if (rightFrom < to0) Place(planet, v, rightFrom, to0, rows + (rightFrom - from0), angles + (rightFrom - from0));
  for (std::int32_t x = std::max(from0, leftEnd); x < std::min(to0, rightFrom); ++x) {
    rows[x - from0] = rows[w - 1 - x - from0];
    angles[x - from0] = -angles[w - 1 - x - from0];
  }
  // A short last group reads the last column again.
  for (std::int32_t x = to0; x < to0 + 3; ++x) {
    rows[x - from0] = rows[count - 1];
    angles[x - from0] = angles[count - 1];
  }

  const Source source{in.At(pic.left, pic.top), in.bitmap->Stride()};
  const __m128 one = _mm_set1_ps(1);
  const __m128 turn = _mm_set1_ps(planet.turn - std::floor(planet.turn));
  const __m128 keep = _mm_set1_ps(1 - planet.seam), seam = _mm_set1_ps(planet.seam);
  const __m128 width = _mm_set1_ps(planet.width);
  for (std::int32_t i = 0; i < count; i += 4) {
    // In [-1/2, 3/2) before its whole turns go.
    __m128 around = _mm_add_ps(_mm_loadu_ps(angles + i), turn);
    around = _mm_sub_ps(around, SmallFloor(around));
    const __m128 s = _mm_mul_ps(around, keep);
    detail::SamplePairs4 cols, pairRows;
    ColumnPairs(_mm_mul_ps(s, width), w, cols);
    RowPairs(_mm_loadu_ps(rows + i), h, pairRows);
    const int lanes = std::min(4, count - i);
    FixedWeights weights;
    FixedWeightsOf(cols, pairRows, weights);
    const __m128 inSeam = _mm_cmplt_ps(s, seam);
    const int seamLanes = _mm_movemask_ps(inSeam);
    if (seamLanes == 0) {
      for (int lane = 0; lane < lanes; ++lane) {
        const std::int32_t pixel = FixedSample(source, cols, pairRows, weights, lane);
        std::memcpy(row + 4 * std::size_t(i + lane), &pixel, 4);
      }
      continue;
    }
    // Near the seam the turn's start fades into the columns beyond its end.
    detail::SamplePairs4 beyond;
    ColumnPairs(_mm_mul_ps(_mm_add_ps(s, keep), width), w, beyond);
    alignas(16) float fade[4];
    _mm_store_ps(fade, _mm_sub_ps(one, _mm_div_ps(s, Select(inSeam, seam, one))));
    for (int lane = 0; lane < lanes; ++lane) {
      if (seamLanes & (1 << lane)) {
        __m128 c = Sample(source, cols, pairRows, lane);
        const __m128 other = Sample(source, beyond, pairRows, lane);
        Store(row + 4 * std::size_t(i + lane), _mm_add_ps(c, _mm_mul_ps(_mm_set1_ps(fade[lane]), _mm_sub_ps(other, c))));
      } else {
        const std::int32_t pixel = FixedSample(source, cols, pairRows, weights, lane);
        std::memcpy(row + 4 * std::size_t(i + lane), &pixel, 4);
      }
    }
  }
}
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
  PlanetRow(in, args.output, planet,
            static_cast<float>(2 * std::int64_t{y - in.rect.top} + 1 - in.rect.Height()) / planet.height, row);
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
  });
  return definition;
}

}  // namespace Inkora
