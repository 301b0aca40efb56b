#include "engine/core/RunOutEffect.h"

#include <cmath>

#include "engine/core/detail/KernelPixels.h"
#include "engine/core/detail/StretchMargin.h"

namespace Inkora {
namespace {

using namespace Platform::Graphics;

// The run in the line's frame: `along` is the axis the line is a function of (x for vertical
// runs), `across` the axis of the run.
struct Run {
  bool vertical = true;
  int sides = 0;  // +1 towards larger coordinates, -1 towards smaller, 2 both
  float length = 0;
  float origin = 0;  // line position across at along = 0
  float slope = 0;   // change across per unit along
};

bool RunOf(std::span<const float> k, Run& run) {
  if (!detail::AllFinite(k)) return false;
  const float lx = k[0], ly = k[1], rx = k[2], ry = k[3], direction = k[5];
  run.length = k[6];
  if (!(run.length > 0) || direction < 0 || direction > 5) return false;
  const long d = std::lround(direction);
  static constexpr int kSides[] = {+1, +1, -1, -1, 2, 2};
  run.sides = kSides[d];
  run.vertical = d == 0 || d == 2 || d == 4;
  // along/across: for vertical runs the line is y(x), for horizontal ones x(y).
  const float a0 = run.vertical ? lx : ly, a1 = run.vertical ? rx : ry;
  const float c0 = run.vertical ? ly : lx, c1 = run.vertical ? ry : rx;
  if (a0 == a1) return false;
  run.slope = (c1 - c0) / (a1 - a0);
  run.origin = c0 - a0 * run.slope;
  return std::isfinite(run.slope) && std::isfinite(run.origin);
}

// Each pixel centre p finds the point q of the line on its column (or row); when p lies beyond q
// by 0 < t ≤ length on a run side and q is inside the picture, the pixel shows the picture at q.
// One bilinear sample per smeared pixel, a copy elsewhere.
void RunOutRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  const RectI& out = args.output;
  Run run;
  if (in.IsEmpty() || !RunOf(args.constants, run)) {
    detail::CopyRow(in, out, y, row);
    return;
  }
  const float sx = args.scale.x, sy = args.scale.y;
  const RectI& pic = in.rect;
  const float py = (static_cast<float>(y) + 0.5f) / sy;
  for (std::int32_t x = out.left; x < out.right; ++x) {
    const float px = (static_cast<float>(x) + 0.5f) / sx;
    const float along = run.vertical ? px : py, across = run.vertical ? py : px;
    const float line = run.origin + along * run.slope;
    const float t = across - line;
    const bool inBand = run.sides == 2 ? (t != 0 && std::abs(t) <= run.length)
                                       : (t * static_cast<float>(run.sides) > 0 &&
                                          t * static_cast<float>(run.sides) <= run.length);
    const float qx = (run.vertical ? px : line) * sx, qy = (run.vertical ? line : py) * sy;
    const bool lineInside = qx >= static_cast<float>(pic.left) && qx <= static_cast<float>(pic.right) &&
                            qy >= static_cast<float>(pic.top) && qy <= static_cast<float>(pic.bottom);
    if (!inBand || !lineInside) {
      detail::StorePixel(row, x - out.left, in.Pixel(x, y));
      continue;
    }
    detail::StoreColor(row, x - out.left, detail::Bilinear(in, qx, qy, detail::Edge::Clamp, detail::Edge::Clamp));
  }
}

}  // namespace

std::shared_ptr<const Platform::Graphics::EffectDefinition> RunOutEffect::Definition() {
  static const auto definition = std::make_shared<const EffectDefinition>(EffectDefinition{
      .id = Id,
      .displayName = "TinyPlanet",
      .constantCount = ConstantCount,
      .properties = {{"left", EffectPropertyType::Vector2, 0, {0, 0}, {}},
                     {"right", EffectPropertyType::Vector2, 2, {0, 0}, {}},
                     {"width", EffectPropertyType::Float, 4, {0, 0}, {}},
                     {"height", EffectPropertyType::Float, 7, {0, 0}, {}},
                     {"rundirection", EffectPropertyType::Float, 5, {0, 0}, {}},
                     {"runlenght", EffectPropertyType::Float, 6, {0, 0}, {}}},
      .outputRect = detail::StretchedOutputRect,
      .inputRect = detail::WholeInput,
      .rowKernel = RunOutRow,
  });
  return definition;
}

}  // namespace Inkora
