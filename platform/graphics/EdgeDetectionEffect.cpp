/*
 * Computes an edge picture from a single input by running a 3×3 operator over each pixel's
 * neighbourhood. InputRect asks for one pixel more on each side than is to be drawn, and Render
 * turns the two gradients at each pixel into a grey level per channel. The setter goes through
 * Update, and OutputChange reuses InputRect because the kernel is symmetric.
 */
#include "platform/graphics/EdgeDetectionEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/Neighbourhood.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<EdgeDetectionEffect> EdgeDetectionEffect::Create() {
  return std::shared_ptr<EdgeDetectionEffect>(new EdgeDetectionEffect());
}

void EdgeDetectionEffect::Strength(float value) { Update(strength_, detail::Finite(value, "Strength")); }

RectI EdgeDetectionEffect::InputRect(std::size_t, const RectI& output, const RectI&, const EffectScale&) const {
  return detail::Inflate(output, 1, 1);
}

void EdgeDetectionEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                                 const EffectScale&) const {
  const PixelRegion& in = inputs[0];
  const int side = mode_ == EdgeDetectionMode::Sobel ? 2 : 1;
  // Cells hold 0 to 255, so a full vertical step gives gx = 255 + 2 × 255 + 255 = 1020 with Sobel.
  // At strength 0.5 the scale is 1 / (4 × 255), which brings that to exactly 1.
  const double scale = 2.0 * strength_ / ((side + 2) * 255.0);
  detail::WindowRows(in, output, rect, [&](const detail::Window3x3::Cells& window, std::uint8_t* out) {
    const int alpha = window.At(0, 0, 3);
    for (int c = 0; c < 3; ++c) {
      const auto at = [&](int dx, int dy) { return window.At(dx, dy, c); };
      const int gx = at(1, -1) + side * at(1, 0) + at(1, 1) - at(-1, -1) - side * at(-1, 0) - at(-1, 1);
      const int gy = at(-1, 1) + side * at(0, 1) + at(1, 1) - at(-1, -1) - side * at(0, -1) - at(1, -1);
      const double edge = std::min(1.0, std::sqrt(double(gx) * gx + double(gy) * gy) * scale);
      // Weighting by alpha keeps the colour no larger than alpha, as premultiplied pixels require;
      // the cap at 1 above matters because diagonal edges can exceed a full step.
      out[c] = static_cast<std::uint8_t>(std::lround(edge * alpha));
    }
    out[3] = static_cast<std::uint8_t>(alpha);
  });
}

// The kernel reaches as far each way as it reads.
std::optional<RectI> EdgeDetectionEffect::OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const {
  return InputRect(index, changed, inputBounds, scale);
}

}  // namespace Platform::Graphics
