#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Input 0 with every channel multiplied by the alpha of input 1 (the mask), where both have
// pixels.
class AlphaMaskEffect final : public Effect {
 public:
  static std::shared_ptr<AlphaMaskEffect> Create();

 protected:
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  AlphaMaskEffect() : Effect(2) {}
};

}  // namespace Platform::Graphics
