#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Soft: the output grows by the blur's reach and the input is transparent beyond its edges.
// Hard: the output keeps the input's bounds and the input's edge pixels extend beyond them.
enum class BorderMode { Soft, Hard };

// Input 0 blurred by a Gaussian of the given standard deviation (DIPs, 0 to 250; 3 by default).
// Constant cost per pixel whatever the deviation.
class GaussianBlurEffect final : public Effect {
 public:
  static std::shared_ptr<GaussianBlurEffect> Create();

  float StandardDeviation() const { return sigma_; }
  // Held to 0…250; fails with InvalidArgument when not finite.
  void StandardDeviation(float value);
  Graphics::BorderMode BorderMode() const { return border_; }
  void BorderMode(Graphics::BorderMode value) { Update(border_, value); }

 protected:
  bool IsNeutral() const override { return sigma_ == 0; }
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  RectI InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                  const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  GaussianBlurEffect() : Effect(1) {}
  float sigma_ = 3;
  Graphics::BorderMode border_ = Graphics::BorderMode::Soft;
};

// The one-channel form of the effect for alpha-only bitmaps: `source` blurred by a standard
// deviation of `sigma` DIPs (held to 0…250), written over `rect` of the source's pixel space into
// `destination`, whose pixel (0, 0) lies at `origin` of that space. The values are the alpha the
// effect gives at the source's own DPI, at a quarter of its work. Fails with InvalidArgument
// unless both bitmaps are alpha-only, the deviation is finite and `rect`, placed, lies inside
// `destination`.
void BlurAlpha(const Bitmap& source, float sigma, BorderMode border, Bitmap& destination,
               PointI origin, const RectI& rect);

}  // namespace Platform::Graphics
