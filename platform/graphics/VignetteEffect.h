#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Fades the border of input 0 towards a colour. With ρ the distance from the centre of the
// input's bounds, scaled so that the corners are at 1 (an ellipse following the bounds' shape),
// the weight is strength × smoothstep(1 − transition size, 1, ρ), and each pixel becomes
// (1 − weight) × itself + weight × the colour at the pixel's alpha. Transition size 0 to 1
// (0.1 by default; 0 leaves the input unchanged), strength 0 to 1 (0.5), colour opaque black.
class VignetteEffect final : public Effect {
 public:
  static std::shared_ptr<VignetteEffect> Create();

  const ColorF& Color() const { return color_; }
  void Color(const ColorF& value);
  float TransitionSize() const { return transition_; }
  void TransitionSize(float value);
  float Strength() const { return strength_; }
  void Strength(float value);

 protected:
  bool IsNeutral() const override { return transition_ <= 0 || strength_ == 0; }
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;

 private:
  VignetteEffect() : Effect(1) {}
  ColorF color_{0, 0, 0, 1};
  float transition_ = 0.1f;
  float strength_ = 0.5f;
};

}  // namespace Platform::Graphics
