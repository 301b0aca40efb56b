#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// The silhouette of input 0 in one colour, blurred: colour × the Gaussian-blurred alpha of the
// input. The output grows by the blur's reach. Deviation in DIPs (0 to 250; 3 by default),
// colour opaque black by default.
class ShadowEffect final : public Effect {
 public:
  static std::shared_ptr<ShadowEffect> Create();

  float BlurStandardDeviation() const { return sigma_; }
  void BlurStandardDeviation(float value);
  const ColorF& Color() const { return color_; }
  void Color(const ColorF& value);

 protected:
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  RectI InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                  const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  ShadowEffect() : Effect(1) {}
  float sigma_ = 3;
  ColorF color_{0, 0, 0, 1};
  // The colour at every alpha, premultiplied: depends on the colour alone.
  mutable std::optional<std::array<std::uint32_t, 256>> shade_;
};

}  // namespace Platform::Graphics
