#include "engine/core/RadialStretchEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/detail/EngineSimd.h"
#include "engine/core/detail/KernelPixels.h"
#include "engine/core/detail/RadialColumns.h"
#include "engine/core/detail/StretchMargin.h"
#include "platform/graphics/detail/Rects.h"

namespace Inkora {
namespace {

using namespace Platform::Graphics;
using detail::radial::AlongTable;
using detail::radial::FastLog2;
using detail::radial::FastPow;
using detail::radial::RowSetup;
using detail::radial::Sector;

std::shared_ptr<const void> MakeAlongTable(const CustomKernelArgs& args) {
  const auto k = args.constants;
  const float radius = k[2], depth = k[5];
  if (!detail::AllFinite(k) || !(depth > 0) || depth == 1 || !(radius > 0)) return nullptr;
  auto table = std::make_shared<AlongTable>();
  const Sector sector(k[3], k[4]);
  table->logarithmic = sector.sweep != 0;
  if (table->logarithmic) {
    constexpr std::int32_t n = AlongTable::WeightNodes;
    std::vector<double> at(n + 1);
    for (std::int32_t i = 0; i <= n; ++i) {
      // Node i's direction: a quarter turn per quadrant, and within one the angle of (1 - t, t).
      const double p = 4.0 * i / n, quadrant = std::min(3.0, std::floor(p)), t = p - quadrant;
      const double degrees = quadrant * 90 + std::atan2(t, 1 - t) * 180 / std::numbers::pi - sector.start;
      const double into = degrees - 360 * std::floor(degrees / 360);
      at[static_cast<std::size_t>(i)] = into > sector.sweep ? 0 : std::sin(std::numbers::pi * into / sector.sweep);
    }
    table->weights.resize(2 * static_cast<std::size_t>(n + 1));
    for (std::size_t i = 0; i <= static_cast<std::size_t>(n); ++i) {
      const auto value = static_cast<float>(at[i]);
      const auto next = static_cast<float>(at[std::min(i + 1, static_cast<std::size_t>(n))]);
      table->weights[2 * i] = value;
      table->weights[2 * i + 1] = next - value;
    }
  }
  const double outsideHalf = 180 - sector.sweep / 2.0 - 1;  // degrees, a degree to spare
  if (table->logarithmic && outsideHalf > 0) {
    const double middle = (sector.start + 180 + sector.sweep / 2.0) * std::numbers::pi / 180;
    table->outsideKnown = true;
    table->outsideX = static_cast<float>(std::cos(middle));
    table->outsideY = static_cast<float>(std::sin(middle));
    table->outsideCos = static_cast<float>(std::cos(outsideHalf * std::numbers::pi / 180));
  }
  table->inverseRadius2 = 1 / (radius * radius);
  if (!(table->inverseRadius2 > 0) || !std::isfinite(table->inverseRadius2)) return nullptr;
  table->half = (depth - 1) / 2;
  // The largest u of any pixel centre of the output, with room for the kernels' float rounding.
  const double sx = args.scale.x, sy = args.scale.y;
  if (sx > 0 && sy > 0 && !args.output.IsEmpty()) {
    const auto farthest = [](double from, double to, double centre) {
      return std::max(std::abs(from - centre), std::abs(to - centre)) + 1;
    };
    const double fx = farthest(args.output.left / sx, args.output.right / sx, k[0]);
    const double fy = farthest(args.output.top / sy, args.output.bottom / sy, k[1]);
    const double reached = (fx * fx + fy * fy) * table->inverseRadius2 * 1.01;
    if (reached < 1 && reached > 1e-20) {
      table->scale = static_cast<float>(AlongTable::Nodes / reached);
      table->direct = static_cast<float>(AlongTable::Direct * reached);
    }
  }
  table->values.resize(AlongTable::Nodes + 1);
  for (std::int32_t i = 1; i <= AlongTable::Nodes; ++i) {
    const float u = static_cast<float>(i) / table->scale;
    table->values[static_cast<std::size_t>(i)] = table->logarithmic ? table->half * FastLog2(u) : FastPow(u, table->half);
  }
  // Node 0 is never read for itself (below `direct` the value is computed): only its step is, by
  // lanes that sample nothing, and it stays finite.
  if (table->logarithmic) table->values[0] = table->values[1];
  table->steps.resize(2 * static_cast<std::size_t>(AlongTable::Nodes));
  for (std::size_t i = 0; i < static_cast<std::size_t>(AlongTable::Nodes); ++i) {
    table->steps[2 * i] = table->values[i];
    table->steps[2 * i + 1] = table->values[i + 1] - table->values[i];
  }
  return table;
}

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
  const detail::SourceRow source(in, y);
  const float dy = detail::PixelCentre(y, sy) - cy;
  const auto* table = static_cast<const AlongTable*>(args.prepared);
  const bool logs = table && table->logarithmic;
  const RowSetup s{in, out, source, logs ? nullptr : table, logs ? table : nullptr, Sector(angle1, angle2),
                   cx, cy, radius, depth, sx, sy, dy};
  // Only the columns near the circle can move: those farther than two pixels are copied at once.
  std::int32_t x = out.left, end = out.right;
  if (sx > 0 && sy > 0) {
    // Wide enough for float rounding in OneColumn at any radius.
    const double reach = radius * (1 + 1e-5) + 2 / std::min(1.0f, std::min(sx, sy));
    const double dy2 = static_cast<double>(dy) * dy;
    if (dy2 >= reach * reach) {
      source.Copy(out.left, out.Width(), row);
      return;
    }
    const double half = std::sqrt(reach * reach - dy2);
    const double from = std::floor((cx - half) * sx) - 2, to = std::ceil((cx + half) * sx) + 2;
    if (from > out.left) x = static_cast<std::int32_t>(std::min<double>(from, out.right));
    if (to < out.right) end = static_cast<std::int32_t>(std::max<double>(to, x));
    source.Copy(out.left, x - out.left, row);
    source.Copy(end, out.right - end, row + 4 * std::size_t(end - out.left));
  }
  detail::EngineKernels().radialColumns(s, x, end, row);
}

// A change shows where it is, and on the pixels inside the circle whose samples reach it. A
// pixel at distance r shows the picture at radius × (r / radius)^e, e between 1 and the depth,
// so those sampling no farther out than the change's farthest point d lie within
// radius × (d / radius)^(1 / max(1, depth)). Sampling reaches a pixel and a half; two are
// allowed for.
std::optional<RectI> RadialChange(std::uint32_t, const RectI& changed, const RectI& inputBounds,
                                  std::span<const float> k, const EffectScale& scale) {
  namespace gd = Platform::Graphics::detail;
  const double cx = k[0], cy = k[1], radius = k[2], depth = k[5];
  if (changed.IsEmpty() || !detail::AllFinite(k) || !(depth > 0) || depth == 1 || !(radius > 0)) return changed;
  // Samples off the picture read transparent, so they follow its bounds.
  if (gd::Contains(changed, inputBounds)) return std::nullopt;
  const double sx = scale.x, sy = scale.y;
  const double x0 = (changed.left - 2.0) / sx - cx, x1 = (changed.right + 2.0) / sx - cx;
  const double y0 = (changed.top - 2.0) / sy - cy, y1 = (changed.bottom + 2.0) / sy - cy;
  const double nearX = x0 > 0 ? x0 : (x1 < 0 ? -x1 : 0), nearY = y0 > 0 ? y0 : (y1 < 0 ? -y1 : 0);
  if (std::hypot(nearX, nearY) >= radius) return changed;
  const double farthest = std::hypot(std::max(std::abs(x0), std::abs(x1)), std::max(std::abs(y0), std::abs(y1)));
  const double reach = farthest >= radius ? radius : radius * std::pow(farthest / radius, 1 / std::max(1.0, depth));
  const RectI disc{gd::ClampToInt(std::floor((cx - reach) * sx) - 2), gd::ClampToInt(std::floor((cy - reach) * sy) - 2),
                   gd::ClampToInt(std::ceil((cx + reach) * sx) + 2), gd::ClampToInt(std::ceil((cy + reach) * sy) + 2)};
  return gd::Union(changed, disc);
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
      .outputChange = RadialChange,
      .prepare = MakeAlongTable,
  });
  return definition;
}

}  // namespace Inkora