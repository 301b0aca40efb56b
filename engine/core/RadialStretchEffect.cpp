#include "engine/core/RadialStretchEffect.h"

#include <cmath>
#include <numbers>

#include "engine/core/detail/StretchMargin.h"
#include "engine/core/detail/KernelPixels.h"

namespace Inkora {
namespace {

using namespace Platform::Graphics;

// The sector the stretch applies to; a sweep of 0 is all round.
struct Sector {
  float start;
  float sweep;

  Sector(float angle1, float angle2) : start(angle1), sweep(Wrapped(angle2 - angle1)) {}

  static float Wrapped(float degrees) { return degrees - 360 * std::floor(degrees / 360); }

  // How much of the stretch applies in direction (dx, dy): 1 all round, else a sine bump over
  // the sector, 0 outside it.
  float Weight(float dx, float dy) const {
    if (sweep == 0) return 1;
    const float into = Wrapped(detail::FastAtan2(dy, dx) * (180 / std::numbers::pi_v<float>) - start);
    return into > sweep ? 0 : std::sin(std::numbers::pi_v<float> * into / sweep);
  }
};

void RadialRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  const RectI& out = args.output;
  const auto k = args.constants;
  const float sx = args.scale.x, sy = args.scale.y;
  const float cx = k[0], cy = k[1], radius = k[2], angle1 = k[3], angle2 = k[4], depth = k[5];
  if (!detail::AllFinite(k) || !(depth > 0) || depth == 1 || !(radius > 0)) {
    detail::CopyRow(in, out, y, row);
    return;
  }
  const Sector sector(angle1, angle2);
  const float dy = (static_cast<float>(y) + 0.5f) / sy - cy;
  for (std::int32_t x = out.left; x < out.right; ++x) {
    const float dx = (static_cast<float>(x) + 0.5f) / sx - cx;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float weight = r < radius && r > 0 ? sector.Weight(dx, dy) : 0;
    const float exponent = 1 + (depth - 1) * weight;
    if (exponent == 1) {
      detail::StorePixel(row, x - out.left, in.Pixel(x, y));
      continue;
    }
    const float along = radius * std::pow(r / radius, exponent) / r;
    const detail::Color4 c = detail::Bilinear(in, (cx + dx * along) * sx, (cy + dy * along) * sy,
                                              detail::Edge::Transparent, detail::Edge::Transparent);
    detail::StoreColor(row, x - out.left, c);
  }
}

}  // namespace

std::shared_ptr<const Platform::Graphics::EffectDefinition> RadialStretchEffect::Definition() {
  static const auto definition = std::make_shared<const EffectDefinition>(EffectDefinition{
      .id = Id,
      .displayName = "RadialStratch",
      .constantCount = ConstantCount,
      .properties = {{"center", EffectPropertyType::Vector2, 0, {0, 0}, {}},
                     {"radius", EffectPropertyType::Float, 2, {0, 0}, {}},
                     {"angle1", EffectPropertyType::Float, 3, {0, 0}, {}},
                     {"angle2", EffectPropertyType::Float, 4, {0, 0}, {}},
                     {"depth", EffectPropertyType::Float, 5, {0, 0}, {}}},
      .outputRect = detail::StretchedOutputRect,
      .inputRect = detail::WholeInput,
      .rowKernel = RadialRow,
  });
  return definition;
}

}  // namespace Inkora
