#pragma once

#include <memory>

#include "engine/brushes/ColorBrushInfo.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "platform/graphics/BrightnessEffect.h"
#include "platform/graphics/ColorMatrixEffect.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/HighlightsAndShadowsEffect.h"
#include "platform/graphics/HueRotationEffect.h"
#include "platform/graphics/SaturationEffect.h"
#include "platform/graphics/SharpenEffect.h"
#include "platform/graphics/TemperatureAndTintEffect.h"
#include "platform/graphics/TintEffect.h"
#include "platform/graphics/VignetteEffect.h"

namespace Inkora {

// Replaces the layer's content by the record's source picture through the colour chain:
// brightness, saturation (the value itself: an all-zero record gives grey), hue, contrast,
// highlights and shadows, temperature and tint (tint × 10), tint colour, sharpen, blur, vignette
// and grey. The chain differs from the layer's own adjustments in order and scale. Draws once
// it has a touch; paints nothing and does not complete before. The effects are kept, so an
// unchanged chain over an unchanged picture is served from their caches.
class ColorBrush final : public Brush {
 public:
  explicit ColorBrush(std::shared_ptr<ColorBrushInfo> info);

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  // The chain set from the record over `picture`; its last effect.
  const Platform::Graphics::Image& Chain(const std::shared_ptr<Platform::Graphics::Bitmap>& picture);

 protected:
  void Teardown() override;

 private:
  struct Effects {
    std::shared_ptr<Platform::Graphics::BrightnessEffect> brightness = Platform::Graphics::BrightnessEffect::Create();
    std::shared_ptr<Platform::Graphics::SaturationEffect> saturation = Platform::Graphics::SaturationEffect::Create();
    std::shared_ptr<Platform::Graphics::HueRotationEffect> hue = Platform::Graphics::HueRotationEffect::Create();
    std::shared_ptr<Platform::Graphics::ColorMatrixEffect> contrast = Platform::Graphics::ColorMatrixEffect::Create();
    std::shared_ptr<Platform::Graphics::HighlightsAndShadowsEffect> highlights =
        Platform::Graphics::HighlightsAndShadowsEffect::Create();
    std::shared_ptr<Platform::Graphics::TemperatureAndTintEffect> temperature =
        Platform::Graphics::TemperatureAndTintEffect::Create();
    std::shared_ptr<Platform::Graphics::TintEffect> tint = Platform::Graphics::TintEffect::Create();
    std::shared_ptr<Platform::Graphics::SharpenEffect> sharpen = Platform::Graphics::SharpenEffect::Create();
    std::shared_ptr<Platform::Graphics::GaussianBlurEffect> blur = Platform::Graphics::GaussianBlurEffect::Create();
    std::shared_ptr<Platform::Graphics::VignetteEffect> vignette = Platform::Graphics::VignetteEffect::Create();
    std::shared_ptr<Platform::Graphics::ColorMatrixEffect> gray = Platform::Graphics::ColorMatrixEffect::Create();
    Effects();
  };

  std::shared_ptr<ColorBrushInfo> info_;
  std::unique_ptr<Effects> effects_;
  PendingPicture wait_;
};

}  // namespace Inkora
