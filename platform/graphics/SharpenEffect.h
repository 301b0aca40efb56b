#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// An unsharp mask: each colour channel (premultiplied) moves away from its 3×3 binomial blur,
// c' = c + sharpness / 4 × (c − blur), where the difference exceeds threshold × 255, and is held
// between 0 and the pixel's alpha, which stays. Sharpness 0 to 10 (0 by default: unchanged),
// threshold 0 to 1 (0 by default). The input's edge pixels extend beyond it.
class SharpenEffect final : public Effect {
 public:
  static std::shared_ptr<SharpenEffect> Create();

  float Sharpness() const { return sharpness_; }
  void Sharpness(float value);
  float Threshold() const { return threshold_; }
  void Threshold(float value);

 protected:
  bool IsNeutral() const override { return sharpness_ == 0; }
  RectI InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                  const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  SharpenEffect() : Effect(1) {}
  float sharpness_ = 0;
  float threshold_ = 0;
};

}  // namespace Platform::Graphics
