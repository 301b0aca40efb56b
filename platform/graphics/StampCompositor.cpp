/*
 * Composes a warped bitmap onto another by walking the target and looking back into the source.
 * Draw limits the work to Bounds, carries each pixel centre in that box through the inverse
 * transform, blends the four texels around the spot, scales them by the factor and lays the result
 * over the target pixel in place. Source texels are read through Taps, which answers zero outside
 * the bitmap, so the blend needs no edge cases.
 */
#include "platform/graphics/StampCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/Resampler.h"

namespace Platform::Graphics {
namespace {

struct Taps {
  const std::uint8_t* bits;
  std::uint32_t stride;
  std::int64_t width, height;

  // Premultiplied channel `c` of texel (x, y); nothing beyond the edges.
  float At(std::int64_t x, std::int64_t y, int c) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return bits[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4 + c];
  }
};

// Clamping first keeps the cast in range: 127.6 becomes 128.1 and truncates to 128, while 300 is
// held to 255 and 255.5 truncates to 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

RectI StampCompositor::Bounds(const Bitmap& source, const Matrix3x2& transform, const Bitmap& target) {
  const RectI warped = Resampler::OutputBounds(source.PixelSize(), transform);
  const SizeU size = target.PixelSize();
  RectI r{std::max(warped.left, 0), std::max(warped.top, 0),
          std::min<std::int32_t>(warped.right, static_cast<std::int32_t>(size.width)),
          std::min<std::int32_t>(warped.bottom, static_cast<std::int32_t>(size.height))};
  // Clipping can leave crossed edges, so emptiness is tested after it: a stamp from -8 to -5 gets
  // left 0 and right -5.
  if (r.IsEmpty()) return {};
  return r;
}

void StampCompositor::Draw(const Bitmap& source, const Matrix3x2& transform, const ColorF& factor, Bitmap& target) {
  if (source.IsAlphaOnly() || target.IsAlphaOnly() || &source == &target) {
    throw GraphicsException(ErrorCode::InvalidArgument, "A stamp needs two different colour bitmaps");
  }
  const auto inverse = transform.Inverted();
  if (!inverse || !transform.IsFinite()) return;
  const RectI box = Bounds(source, transform, target);
  if (box.IsEmpty()) return;
  const Taps taps{source.Bits(), source.Stride(), source.PixelSize().width, source.PixelSize().height};
  const float f[4] = {factor.b, factor.g, factor.r, factor.a};
  const Matrix3x2& m = *inverse;
  std::uint8_t* out = target.Bits();
  const std::uint32_t stride = target.Stride();
  for (std::int32_t y = box.top; y < box.bottom; ++y) {
    std::uint8_t* row = out + static_cast<std::size_t>(y) * stride;
    const double py = y + 0.5;
    for (std::int32_t x = box.left; x < box.right; ++x) {
      const double px = x + 0.5;
      // Texel centres sit at half pixels: shift so that whole numbers name texels.
      const double u = px * m.m11 + py * m.m21 + m.m31 - 0.5;
      const double v = px * m.m12 + py * m.m22 + m.m32 - 0.5;
      const double fu = std::floor(u), fv = std::floor(v);
      // At -1 the right-hand neighbour is still column 0, so that spot counts. The test precedes
      // the casts because converting a double beyond the integer's range is undefined.
      if (fu < -1 || fv < -1 || fu >= taps.width || fv >= taps.height) continue;
      const auto x0 = static_cast<std::int64_t>(fu), y0 = static_cast<std::int64_t>(fv);
      const auto wx = static_cast<float>(u - fu), wy = static_cast<float>(v - fv);
      float s[4];
      for (int c = 0; c < 4; ++c) {
        const float top = taps.At(x0, y0, c) * (1 - wx) + taps.At(x0 + 1, y0, c) * wx;
        const float bottom = taps.At(x0, y0 + 1, c) * (1 - wx) + taps.At(x0 + 1, y0 + 1, c) * wx;
        s[c] = (top * (1 - wy) + bottom * wy) * f[c];
      }
      if (s[3] <= 0) continue;
      std::uint8_t* d = row + static_cast<std::size_t>(x) * 4;
      // With a source alpha of 51 keep is 0.8, so a source channel of 40 over a target value of
      // 200 gives 40 + 160 = 200.
      const float keep = 1 - std::min(s[3], 255.0f) / 255.0f;
      for (int c = 0; c < 4; ++c) d[c] = Byte(s[c] + d[c] * keep);
    }
  }
  target.MarkDirty();
}

}  // namespace Platform::Graphics
