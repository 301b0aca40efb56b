#include "engine/core/SobelEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/detail/KernelPixels.h"
#include "platform/graphics/detail/Rects.h"

namespace Inkora {
namespace {

using namespace Platform::Graphics;

constexpr std::int32_t kChunk = 256;

// Luminance × 256 of a premultiplied pixel (Rec. 601 weights 77, 150, 29), in whole numbers so
// that every thread count and every tiling gives the same bytes.
std::int32_t Luma(const std::uint8_t* p) { return 29 * p[0] + 150 * p[1] + 77 * p[2]; }

// Luminance of columns x0 - 1 … x0 + count of row y, the picture's edge repeated.
void LumaRow(const PixelRegion& in, std::int32_t x0, std::int32_t count, std::int32_t y, std::int32_t* out) {
  const RectI& r = in.rect;
  const std::int32_t row = std::clamp(y, r.top, r.bottom - 1);
  if (x0 - 1 >= r.left && x0 + count < r.right) {
    const std::uint8_t* p = in.At(x0 - 1, row);
    for (std::int32_t i = 0; i < count + 2; ++i) out[i] = Luma(p + 4 * i);
    return;
  }
  for (std::int32_t i = 0; i < count + 2; ++i) {
    const std::int32_t x = std::clamp(x0 - 1 + i, r.left, r.right - 1);
    out[i] = Luma(in.At(x, row));
  }
}

// The 3 × 3 Sobel operator on luminance; the magnitude is divided by 4 × 256 so that a step from
// black to white reads 255. Rows are taken in chunks of luminance on the stack, and the
// gradient loop is plain arithmetic the compiler can vectorise.
void SobelRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  const RectI& out = args.output;
  if (in.IsEmpty()) {
    detail::CopyRow(in, out, y, row);
    return;
  }
  std::int32_t luma[3][kChunk + 2];
  std::uint32_t pixels[kChunk];
  for (std::int32_t x0 = out.left; x0 < out.right; x0 += kChunk) {
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(kChunk, std::int64_t{out.right} - x0));
    for (int j = 0; j < 3; ++j) LumaRow(in, x0, count, y - 1 + j, luma[j]);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t gx = (luma[0][i + 2] + 2 * luma[1][i + 2] + luma[2][i + 2]) -
                              (luma[0][i] + 2 * luma[1][i] + luma[2][i]);
      const std::int32_t gy = (luma[2][i] + 2 * luma[2][i + 1] + luma[2][i + 2]) -
                              (luma[0][i] + 2 * luma[0][i + 1] + luma[0][i + 2]);
      const float fx = static_cast<float>(gx), fy = static_cast<float>(gy);
      const float magnitude = std::min(std::sqrt(fx * fx + fy * fy) * (1.0f / 1024), 255.0f);
      const auto v = static_cast<std::uint32_t>(magnitude + 0.5f);
      pixels[i] = 0xFF000000u | v << 16 | v << 8 | v;
    }
    std::memcpy(row + 4 * std::size_t(x0 - out.left), pixels, 4 * std::size_t(count));
  }
}

}  // namespace

std::shared_ptr<const Platform::Graphics::EffectDefinition> SobelEffect::Definition() {
  static const auto definition = std::make_shared<const EffectDefinition>(EffectDefinition{
      .id = Id,
      .displayName = "Sobel",
      .properties = {},
      .outputRect = {},
      .inputRect = [](std::uint32_t, const RectI& output, const RectI&, std::span<const float>, const EffectScale&) {
        return RectI{output.left - 1, output.top - 1, output.right + 1, output.bottom + 1};
      },
      .rowKernel = SobelRow,
      // The 3 × 3 window reaches a pixel each way.
      .outputChange = [](std::uint32_t, const RectI& changed, const RectI&, std::span<const float>,
                         const EffectScale&) -> std::optional<RectI> {
        return Platform::Graphics::detail::Inflate(changed, 1, 1);
      },
  });
  return definition;
}

}  // namespace Inkora
