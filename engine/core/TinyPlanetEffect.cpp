#include "engine/core/TinyPlanetEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/detail/KernelPixels.h"
#include "engine/core/detail/StretchMargin.h"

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
void TinyPlanetRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  const RectI& out = args.output;
  const auto k = args.constants;
  if (in.IsEmpty() || !detail::AllFinite(k)) {
    detail::CopyRow(in, out, y, row);
    return;
  }
  const float zoom = std::max(k[1], 0.1f) / 5, turn = k[2] / 360;
  const float seam = std::clamp(k[3], 0.0f, 1.0f) / 2, linear = std::clamp(k[4], 0.0f, 1.0f);
  const float fromTop = std::clamp(k[5], 0.0f, 1.0f), horizont = k[6];
  const RectI& pic = in.rect;
  const auto width = static_cast<float>(pic.Width()), height = static_cast<float>(pic.Height());
  const float v = 2 * (static_cast<float>(y - pic.top) + 0.5f) / height - 1;
  const float left = static_cast<float>(pic.left), top = static_cast<float>(pic.top);
  // Where pixel x samples: s across the panorama, sy its row.
  const auto place = [&](std::int32_t x, float& s, float& sy) {
    const float u = 2 * (static_cast<float>(x - pic.left) + 0.5f) / width - 1;
    const float rho = std::sqrt(u * u + v * v);
    const float stereo = 2 / kPi * detail::FastAtan2(rho, zoom);
    float q = stereo + linear * (std::min(1.0f, rho / (2 * zoom)) - stereo);
    q = std::clamp(q + fromTop * (1 - 2 * q) + horizont, 0.0f, 1.0f);
    float around = detail::FastAtan2(u, -v) / (2 * kPi) + turn;
    around -= std::floor(around);
    s = around * (1 - seam);
    sy = top + (1 - q) * height;
  };
  const auto shade = [&](std::int32_t x, float s, float sy) {
    detail::Color4 c = detail::Bilinear(in, left + s * width, sy, detail::Edge::Wrap, detail::Edge::Clamp);
    if (s < seam) {
      const float w = 1 - s / seam;
      const detail::Color4 other =
          detail::Bilinear(in, left + (s + 1 - seam) * width, sy, detail::Edge::Wrap, detail::Edge::Clamp);
      for (int i = 0; i < 4; ++i) c.c[i] += w * (other.c[i] - c.c[i]);
    }
    detail::StoreColor(row, x - out.left, c);
  };
  std::int32_t x = out.left;
#if defined(__SSE2__)
  // The placement on four lanes at a time, lane by lane the arithmetic of `place`.
  {
    const __m128 one = _mm_set1_ps(1), zero = _mm_setzero_ps();
    const __m128 vv = _mm_set1_ps(v * v), minusV = _mm_set1_ps(-v);
    const __m128 zoom4 = _mm_set1_ps(zoom), twoZoom = _mm_set1_ps(2 * zoom), linear4 = _mm_set1_ps(linear);
    const __m128 fromTop4 = _mm_set1_ps(fromTop), horizont4 = _mm_set1_ps(horizont), turn4 = _mm_set1_ps(turn);
    const __m128 width4 = _mm_set1_ps(width), height4 = _mm_set1_ps(height);
    const __m128 keep = _mm_set1_ps(1 - seam), top4 = _mm_set1_ps(top), left4 = _mm_set1_ps(left);
    const __m128 seam4 = _mm_set1_ps(seam), infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    for (; x + 4 <= out.right; x += 4) {
      const __m128 column =
          _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x - pic.left), _mm_setr_epi32(0, 1, 2, 3))),
                     _mm_set1_ps(0.5f));
      const __m128 u = _mm_sub_ps(_mm_div_ps(_mm_mul_ps(_mm_set1_ps(2), column), width4), one);
      const __m128 rho = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(u, u), vv));
      const __m128 stereo = _mm_mul_ps(_mm_set1_ps(2 / kPi), detail::FastAtan2(rho, zoom4));
      __m128 q = _mm_add_ps(stereo, _mm_mul_ps(linear4, _mm_sub_ps(_mm_min_ps(_mm_div_ps(rho, twoZoom), one), stereo)));
      q = _mm_add_ps(_mm_add_ps(q, _mm_mul_ps(fromTop4, _mm_sub_ps(one, _mm_mul_ps(_mm_set1_ps(2), q)))), horizont4);
      q = _mm_max_ps(_mm_min_ps(q, one), zero);
      __m128 around = _mm_add_ps(_mm_div_ps(detail::FastAtan2(u, minusV), _mm_set1_ps(2 * kPi)), turn4);
      around = _mm_sub_ps(around, detail::Floor(around));
      const __m128 s4 = _mm_mul_ps(around, keep), sy4 = _mm_add_ps(top4, _mm_mul_ps(_mm_sub_ps(one, q), height4));
      alignas(16) float s[4], sy[4];
      _mm_store_ps(s, s4);
      _mm_store_ps(sy, sy4);
      // Bilinear's pairs found on the lanes too; a lane off the picture's numbers or in the seam
      // takes the plain path.
      const __m128 sx4 = _mm_add_ps(left4, _mm_mul_ps(s4, width4));
      const __m128 finite = _mm_and_ps(_mm_cmplt_ps(_mm_and_ps(sx4, absMask), infinity),
                                       _mm_cmplt_ps(_mm_and_ps(sy4, absMask), infinity));
      const int plain = _mm_movemask_ps(_mm_or_ps(_mm_andnot_ps(finite, _mm_castsi128_ps(_mm_set1_epi32(-1))),
                                                  _mm_cmplt_ps(s4, seam4)));
      detail::SamplePairs4 cols, rows;
      detail::PairsAt(_mm_andnot_ps(_mm_cmpeq_ps(finite, zero), _mm_sub_ps(sx4, left4)), pic.Width(), detail::Edge::Wrap, cols);
      detail::PairsAt(_mm_andnot_ps(_mm_cmpeq_ps(finite, zero), _mm_sub_ps(sy4, top4)), pic.Height(), detail::Edge::Clamp, rows);
      for (int i = 0; i < 4; ++i) {
        if (plain & (1 << i)) {
          shade(x + i, s[i], sy[i]);
        } else {
          detail::StoreColor(row, x + i - out.left, detail::Taps(in, cols, rows, i));
        }
      }
    }
  }
#endif
  for (; x < out.right; ++x) {
    float s, sy;
    place(x, s, sy);
    shade(x, s, sy);
  }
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
      // Every pixel reads a point found through the polar map and its seam blend, which no
      // bound here follows exactly: a change anywhere counts as one everywhere.
      .outputChange = {},
  });
  return definition;
}

}  // namespace Inkora
