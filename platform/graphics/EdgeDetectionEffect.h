#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

enum class EdgeDetectionMode { Sobel, Prewitt };

// Edges of input 0: for each colour channel (premultiplied, 0…1) the gradient magnitude of the
// 3×3 operator, divided by its largest value for a full step (4 for Sobel, 3 for Prewitt), times
// 2 × strength, clamped to 0…1, so that at the default strength 0.5 a black-to-white step is
// white. The output keeps the input's alpha; its edge pixels extend beyond it.
class EdgeDetectionEffect final : public Effect {
 public:
  static std::shared_ptr<EdgeDetectionEffect> Create();

  float Strength() const { return strength_; }
  void Strength(float value);
  EdgeDetectionMode Mode() const { return mode_; }
  void Mode(EdgeDetectionMode value) { Update(mode_, value); }

 protected:
  RectI InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                  const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  EdgeDetectionEffect() : Effect(1) {}
  float strength_ = 0.5f;
  EdgeDetectionMode mode_ = EdgeDetectionMode::Sobel;
};

}  // namespace Platform::Graphics
