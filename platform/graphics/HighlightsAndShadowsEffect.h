#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Lifts or lowers the dark and the light tones of input 0 with a curve on each colour channel
// (straight values x): x + shadows × 27/16 × x(1 − x)² + highlights × 27/16 × x²(1 − x). Each
// term moves its tones by at most a quarter at full strength (peaks at x = 1/3 and x = 2/3) and
// leaves black and white where they are. Both 0 leave the input unchanged; the result is
// clamped.
class HighlightsAndShadowsEffect final : public Effect {
 public:
  static std::shared_ptr<HighlightsAndShadowsEffect> Create();

  float Highlights() const { return highlights_; }
  void Highlights(float value);
  float Shadows() const { return shadows_; }
  void Shadows(float value);

 protected:
  bool IsNeutral() const override { return highlights_ == 0 && shadows_ == 0; }
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  HighlightsAndShadowsEffect() : Effect(1) {}
  float highlights_ = 0;
  float shadows_ = 0;
};

}  // namespace Platform::Graphics
