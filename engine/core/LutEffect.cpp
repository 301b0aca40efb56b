#include "engine/core/LutEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/detail/KernelPixels.h"

namespace Inkora {
namespace {

using namespace Platform::Graphics;

// Where one channel falls between two grid points.
struct GridPosition {
  int index;       // lower grid point, 0…62
  float fraction;  // towards index + 1
};

// The straight value s = c × 255 / a lies at s × 63 / 255 = c × 63 / a on the grid.
GridPosition PositionOf(float premultiplied, float toGrid) {
  const float p = std::min(63.0f, premultiplied * toGrid);
  const int index = std::min(62, static_cast<int>(p));
  return {index, p - static_cast<float>(index)};
}

// Reads table entries as straight colour; tables are opaque as a rule.
class Table {
 public:
  explicit Table(const PixelRegion& table)
      : origin_(table.At(table.rect.left, table.rect.top)), stride_(table.bitmap->Stride()) {}

  // The entry's bytes B, G, R, A as stored.
  const std::uint8_t* Bytes(int r, int g, int b) const {
    return origin_ + std::size_t(stride_) * std::size_t(LutEffect::GridSize * b + g) + 4 * std::size_t(r);
  }

  void Entry(int r, int g, int b, float out[3]) const {
    const std::uint8_t* p = origin_ + std::size_t(stride_) * std::size_t(LutEffect::GridSize * b + g) + 4 * std::size_t(r);
    const int a = p[3];
    if (a == 255) {
      for (int k = 0; k < 3; ++k) out[k] = p[2 - k];
    } else {
      for (int k = 0; k < 3; ++k) out[k] = a ? std::min(255.0f, p[2 - k] * 255.0f / static_cast<float>(a)) : 0.0f;
    }
  }

 private:
  const std::uint8_t* origin_;
  std::uint32_t stride_;
};

// The same interpolation for an opaque pixel between opaque entries, in whole numbers: the grid
// position of a channel c is c × 63 / 255, whose fraction is exactly (c × 63 mod 255) / 255, so
// weights in 255ths give the float path's result within rounding. False, with nothing written,
// when an entry is translucent.
bool OpaqueLut(const Table& table, std::uint32_t pixel, std::uint8_t* out) {
  int index[3], fraction[3];
  for (int k = 0; k < 3; ++k) {
    const int scaled = static_cast<int>((pixel >> (16 - 8 * k)) & 0xFF) * 63;
    index[k] = std::min(62, scaled / 255);
    fraction[k] = scaled - 255 * index[k];
  }
  int order[3] = {0, 1, 2};
  if (fraction[order[0]] < fraction[order[1]]) std::swap(order[0], order[1]);
  if (fraction[order[1]] < fraction[order[2]]) std::swap(order[1], order[2]);
  if (fraction[order[0]] < fraction[order[1]]) std::swap(order[0], order[1]);
  const int weights[4] = {255 - fraction[order[0]], fraction[order[0]] - fraction[order[1]],
                          fraction[order[1]] - fraction[order[2]], fraction[order[2]]};
  int corner[3] = {index[0], index[1], index[2]};
  int sum[3] = {0, 0, 0};  // B, G, R
  for (int step = 0; step < 4; ++step) {
    if (step > 0) ++corner[order[step - 1]];
    const std::uint8_t* entry = table.Bytes(corner[0], corner[1], corner[2]);
    if (entry[3] != 255) return false;
    for (int k = 0; k < 3; ++k) sum[k] += weights[step] * entry[k];
  }
  for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((sum[k] + 127) / 255);
  out[3] = 255;
  return true;
}

// Tetrahedral interpolation between the grid points around the colour, not the nearest entry:
// 64 levels would posterise every gradient. The cube between grid points splits into six
// tetrahedra by the order of the three fractions; the colour is the blend of the four corners
// of its own, weighted by the differences of the sorted fractions. It needs four entries where
// trilinear needs eight, reproduces any linear table exactly, and keeps the identity table exact
// (each grid value is off the true i × 255 / 63 by at most 10/21 of a level, which rounding
// absorbs). Alpha stays; the new colour is premultiplied by it again.
void LutRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  const PixelRegion& tableRegion = args.inputs[1];
  const RectI& out = args.output;
  if (tableRegion.IsEmpty() || tableRegion.rect.Width() < LutEffect::TableWidth ||
      tableRegion.rect.Height() < LutEffect::TableHeight) {
    // No usable table: the picture passes unchanged rather than being read past a short table.
    detail::CopyRow(in, out, y, row);
    return;
  }
  const Table table(tableRegion);
  for (std::int32_t x = out.left; x < out.right; ++x) {
    const std::uint32_t pixel = in.Pixel(x, y);
    if ((pixel >> 24) == 255 && OpaqueLut(table, pixel, row + 4 * std::size_t(x - out.left))) continue;
    const auto a = static_cast<float>(pixel >> 24);
    if (a == 0) {
      detail::StorePixel(row, x - out.left, 0);
      continue;
    }
    const float toGrid = 63.0f / a;
    const GridPosition c[3] = {PositionOf(static_cast<float>((pixel >> 16) & 0xFF), toGrid),
                               PositionOf(static_cast<float>((pixel >> 8) & 0xFF), toGrid),
                               PositionOf(static_cast<float>(pixel & 0xFF), toGrid)};
    // Channels by falling fraction: the path from the lower corner steps along them in turn.
    int order[3] = {0, 1, 2};
    if (c[order[0]].fraction < c[order[1]].fraction) std::swap(order[0], order[1]);
    if (c[order[1]].fraction < c[order[2]].fraction) std::swap(order[1], order[2]);
    if (c[order[0]].fraction < c[order[1]].fraction) std::swap(order[0], order[1]);
    int corner[3] = {c[0].index, c[1].index, c[2].index};
    const float weights[4] = {1 - c[order[0]].fraction, c[order[0]].fraction - c[order[1]].fraction,
                              c[order[1]].fraction - c[order[2]].fraction, c[order[2]].fraction};
    float straight[3] = {0, 0, 0};
    for (int step = 0; step < 4; ++step) {
      if (step > 0) ++corner[order[step - 1]];
      if (weights[step] == 0) continue;
      float entry[3];
      table.Entry(corner[0], corner[1], corner[2], entry);
      for (int k = 0; k < 3; ++k) straight[k] += weights[step] * entry[k];
    }
    detail::Color4 color;
    for (int k = 0; k < 3; ++k) color.c[2 - k] = straight[k] * a / 255.0f;
    color.c[3] = a;
    detail::StoreColor(row, x - out.left, color);
  }
}

}  // namespace

std::shared_ptr<const Platform::Graphics::EffectDefinition> LutEffect::Definition() {
  static const auto definition = std::make_shared<const EffectDefinition>(EffectDefinition{
      .id = Id,
      .displayName = "Lut",
      .inputCount = 2,
      .properties = {},
      .outputRect = {},
      // The table is read anywhere, whatever part of the picture is asked for.
      .inputRect = [](std::uint32_t index, const RectI& output, const RectI& inputBounds, std::span<const float>,
                      const EffectScale&) { return index == 1 ? inputBounds : output; },
      .rowKernel = LutRow,
  });
  return definition;
}

}  // namespace Inkora
