#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Input 0 inside a rectangle (left, top, right, bottom in DIPs, edges rounded to the nearest
// pixel), transparent outside. Everything by default.
class CropEffect final : public Effect {
 public:
  static std::shared_ptr<CropEffect> Create();

  const RectF& Rectangle() const { return rectangle_; }
  // Fails with InvalidArgument for not-a-number edges; infinite ones are allowed.
  void Rectangle(const RectF& value);

 protected:
  bool IsNeutral() const override;
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  CropEffect();
  RectF rectangle_;
};

}  // namespace Platform::Graphics
