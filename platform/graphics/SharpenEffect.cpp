/*
 * Sharpens input 0 by passing its pixels and the scaled settings to one kernel. The setters run
 * values through detail::Finite before storing them, and the rectangle methods account for the
 * kernel's reach of one pixel.
 */
#include "platform/graphics/SharpenEffect.h"

#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/SharpenKernels.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<SharpenEffect> SharpenEffect::Create() { return std::shared_ptr<SharpenEffect>(new SharpenEffect()); }

void SharpenEffect::Sharpness(float value) { Update(sharpness_, detail::Finite(value, "Sharpness")); }

void SharpenEffect::Threshold(float value) { Update(threshold_, detail::Finite(value, "The threshold")); }

RectI SharpenEffect::InputRect(std::size_t, const RectI& output, const RectI&, const EffectScale&) const {
  // A 3×3 kernel needs one neighbour on each side: output columns 10 to 20 read input columns 9 to
  // 21.
  return detail::Inflate(output, 1, 1);
}

void SharpenEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                           const EffectScale&) const {
  // The threshold is in byte units times 16, the sum of the 3×3 binomial weights: 0.5 becomes
  // 2040.
  detail::SharpenPixels(inputs[0], output, rect, sharpness_ / 4, threshold_ * 255 * 16);
}

// The kernel reaches as far each way as it reads.
std::optional<RectI> SharpenEffect::OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const {
  return InputRect(index, changed, inputBounds, scale);
}

}  // namespace Platform::Graphics
