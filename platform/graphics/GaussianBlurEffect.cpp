#include "platform/graphics/GaussianBlurEffect.h"

#include <algorithm>

#include "platform/graphics/detail/BlurKernels.h"
#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<GaussianBlurEffect> GaussianBlurEffect::Create() {
  return std::shared_ptr<GaussianBlurEffect>(new GaussianBlurEffect());
}

void GaussianBlurEffect::StandardDeviation(float value) {
  Update(sigma_, std::clamp(detail::Finite(value, "The standard deviation"), 0.0f, 250.0f));
}

RectI GaussianBlurEffect::OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const {
  if (border_ == Graphics::BorderMode::Hard) return inputs[0];
  return detail::Inflate(inputs[0], detail::GaussianReach(sigma_ * scale.x),
                         detail::GaussianReach(sigma_ * scale.y));
}

RectI GaussianBlurEffect::InputRect(std::size_t, const RectI& output, const RectI&,
                                    const EffectScale& scale) const {
  return detail::Inflate(output, detail::GaussianWindow(sigma_ * scale.x),
                         detail::GaussianWindow(sigma_ * scale.y));
}

void GaussianBlurEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                                const EffectScale& scale) const {
  const PixelRegion& in = inputs[0];
  const detail::Plane plane = in.IsEmpty() ? detail::Plane{}
                                           : detail::Plane{in.At(in.rect.left, in.rect.top),
                                                           in.bitmap->Stride(), in.rect};
  detail::GaussianBlur(plane, {output.Bits(), output.Stride(), rect}, 4, sigma_ * scale.x,
                       sigma_ * scale.y,
                       border_ == Graphics::BorderMode::Hard ? detail::BlurEdges::Clamp
                                                             : detail::BlurEdges::Transparent);
}

}  // namespace Platform::Graphics
