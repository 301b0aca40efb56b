/*
 * Keeps the fade's settings in range and turns them into a shape for the pixel kernel. The shape
 * comes from the whole input's bounds and not from the rectangle being rendered, so parts rendered
 * separately fit together.
 */
#include "platform/graphics/VignetteEffect.h"

#include <algorithm>

#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/VignetteKernels.h"

namespace Platform::Graphics {

std::shared_ptr<VignetteEffect> VignetteEffect::Create() { return std::shared_ptr<VignetteEffect>(new VignetteEffect()); }

void VignetteEffect::Color(const ColorF& value) {
  detail::FiniteColor(value, "A vignette colour channel");
  Update(color_, value);
}

void VignetteEffect::TransitionSize(float value) {
  // The finite check has to come first, since std::clamp returns a NaN unchanged.
  Update(transition_, std::clamp(detail::Finite(value, "The transition size"), 0.0f, 1.0f));
}

void VignetteEffect::Strength(float value) {
  Update(strength_, std::clamp(detail::Finite(value, "Strength"), 0.0f, 1.0f));
}

void VignetteEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                            const EffectScale& scale) const {
  const RectI bounds = BoundsOf(Input(0).get(), scale);
  detail::VignetteShape shape;
  // Widened before adding, as the sum of two edges can exceed 32 bits.
  shape.cx = (static_cast<double>(bounds.left) + bounds.right) / 2;
  shape.cy = (static_cast<double>(bounds.top) + bounds.bottom) / 2;
  // Half extents, at least 1 even for empty bounds; bounds of 200 by 100 give 100 and 50.
  shape.hx = std::max(1.0, bounds.Width() / 2.0);
  shape.hy = std::max(1.0, bounds.Height() / 2.0);
  // The default transition of 0.1 starts the fade at 0.9.
  shape.inner = 1.0 - transition_;
  shape.strength = strength_;
  const float alpha = std::clamp(color_.a, 0.0f, 1.0f);
  // Stored in B, G, R order and premultiplied: white at alpha 0.5 becomes 0.5 in each channel.
  shape.colour[0] = std::clamp(color_.b, 0.0f, 1.0f) * alpha;
  shape.colour[1] = std::clamp(color_.g, 0.0f, 1.0f) * alpha;
  shape.colour[2] = std::clamp(color_.r, 0.0f, 1.0f) * alpha;
  detail::VignettePixels(inputs[0], output, rect, shape);
}

// Each pixel reads the input at that pixel only. The weights follow the input's bounds, but bounds
// that moved are reported as changed over both, which is all of this output.
std::optional<RectI> VignetteEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                                  const EffectScale&) const {
  return changed;
}

}  // namespace Platform::Graphics
