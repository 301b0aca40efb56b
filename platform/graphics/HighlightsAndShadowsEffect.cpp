/*
 * Adjusts dark and light tones by sampling one curve into a table and applying it to all three
 * colour channels. The setters only store strengths; the table is built afresh in each Render.
 */
#include "platform/graphics/HighlightsAndShadowsEffect.h"

#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/ColorKernels.h"

namespace Platform::Graphics {

std::shared_ptr<HighlightsAndShadowsEffect> HighlightsAndShadowsEffect::Create() {
  return std::shared_ptr<HighlightsAndShadowsEffect>(new HighlightsAndShadowsEffect());
}

void HighlightsAndShadowsEffect::Highlights(float value) { Update(highlights_, detail::Finite(value, "Highlights")); }

void HighlightsAndShadowsEffect::Shadows(float value) { Update(shadows_, detail::Finite(value, "Shadows")); }

void HighlightsAndShadowsEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output,
                                        const RectI& rect, const EffectScale&) const {
  const double s = shadows_, h = highlights_;
  const auto table = detail::CurveTable([s, h](double x) {
    // With shadows 1 and highlights 0, x = 1/3 becomes 1/3 + 1/4, about 0.583. With shadows −1, x
    // = 0.1 gives about −0.037, so the curve can leave 0…1 before clamping.
    return x + s * 27.0 / 16 * x * (1 - x) * (1 - x) + h * 27.0 / 16 * x * x * (1 - x);
  });
  detail::ToneCurvePixels(inputs[0], output, rect, {table, table, table});
}

// Each output pixel reads the inputs at that pixel only.
std::optional<RectI> HighlightsAndShadowsEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                    const EffectScale&) const {
  return changed;
}

}  // namespace Platform::Graphics
