#include "engine/core/TinyPlanetEffect.h"

#include <algorithm>
#include <cmath>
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
  for (std::int32_t x = out.left; x < out.right; ++x) {
    const float u = 2 * (static_cast<float>(x - pic.left) + 0.5f) / width - 1;
    const float rho = std::sqrt(u * u + v * v);
    const float stereo = 2 / kPi * detail::FastAtan2(rho, zoom);
    float q = stereo + linear * (std::min(1.0f, rho / (2 * zoom)) - stereo);
    q = std::clamp(q + fromTop * (1 - 2 * q) + horizont, 0.0f, 1.0f);
    float around = detail::FastAtan2(u, -v) / (2 * kPi) + turn;
    around -= std::floor(around);
    const float s = around * (1 - seam);
    const float sy = static_cast<float>(pic.top) + (1 - q) * height;
    detail::Color4 c = detail::Bilinear(in, static_cast<float>(pic.left) + s * width, sy, detail::Edge::Wrap,
                                        detail::Edge::Clamp);
    if (s < seam) {
      const float w = 1 - s / seam;
      const detail::Color4 other = detail::Bilinear(in, static_cast<float>(pic.left) + (s + 1 - seam) * width, sy,
                                                    detail::Edge::Wrap, detail::Edge::Clamp);
      for (int i = 0; i < 4; ++i) c.c[i] += w * (other.c[i] - c.c[i]);
    }
    detail::StoreColor(row, x - out.left, c);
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
  });
  return definition;
}

}  // namespace Inkora
