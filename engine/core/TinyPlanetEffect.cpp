#include "engine/core/TinyPlanetEffect.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/detail/EngineSimd.h"
#include "engine/core/detail/KernelPixels.h"
#include "engine/core/detail/PlanetColumns.h"
#include "engine/core/detail/StretchMargin.h"
#include "platform/graphics/detail/Rects.h"

namespace Inkora {
namespace {

using namespace Platform::Graphics;
using detail::planet::Planet;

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
using detail::planet::Placed;
using detail::planet::Select;

// Floats a placed row takes: positions, then angles, each rounded up to whole groups.
std::size_t PlacedSpan(std::int32_t width) { return (static_cast<std::size_t>((width - 1) / 2 + 1) + 3) / 4 * 4; }

// Scratch a thread keeps between calls for a row placed where it is drawn.
float* PlanetScratch(std::size_t floats) {
  thread_local std::vector<float> buffer;
  if (buffer.size() < floats) buffer.resize(floats);
  return buffer.data();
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
  detail::EngineKernels().planetRow(in, args.output, planet, *placed, row);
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