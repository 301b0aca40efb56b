#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/AffineTransform2DEffect.h"
#include "platform/graphics/BlendEffect.h"
#include "platform/graphics/BrightnessEffect.h"
#include "platform/graphics/ColorMatrixEffect.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/HighlightsAndShadowsEffect.h"
#include "platform/graphics/HueRotationEffect.h"
#include "platform/graphics/SaturationEffect.h"
#include "platform/graphics/ShadowEffect.h"
#include "platform/graphics/SharpenEffect.h"
#include "platform/graphics/TemperatureAndTintEffect.h"
#include "platform/graphics/TintEffect.h"
#include "platform/graphics/Transform3DEffect.h"
#include "platform/graphics/VignetteEffect.h"
#include "platform/graphics/Color.h"

namespace Inkora {

class DrawingContext;
class Layer;

// The effects that turn a layer's pixels into its part of the picture: fill, placement, the
// eleven adjustments, opacity, shadow, outline and the blend with the picture below. The effects
// are made once and kept: a property or an input that did not change keeps each effect's cached
// output, so an unchanged layer over an unchanged picture costs nothing to draw again. Neutral
// adjustments pass their input through and neighbouring colour matrices fuse.
class LayerEffectGraph {
 public:
  struct Nodes {
    std::shared_ptr<Platform::Graphics::CompositeEffect> fill;
    std::shared_ptr<Platform::Graphics::Transform3DEffect> placement;
    std::shared_ptr<Platform::Graphics::HueRotationEffect> hue;
    std::shared_ptr<Platform::Graphics::ColorMatrixEffect> grey;
    std::shared_ptr<Platform::Graphics::TintEffect> tint;
    std::shared_ptr<Platform::Graphics::SaturationEffect> saturation;
    std::shared_ptr<Platform::Graphics::HighlightsAndShadowsEffect> tones;
    std::shared_ptr<Platform::Graphics::GaussianBlurEffect> blur;
    std::shared_ptr<Platform::Graphics::BrightnessEffect> brightness;
    std::shared_ptr<Platform::Graphics::ColorMatrixEffect> contrast;
    std::shared_ptr<Platform::Graphics::TemperatureAndTintEffect> temperature;
    std::shared_ptr<Platform::Graphics::SharpenEffect> sharpen;
    std::shared_ptr<Platform::Graphics::VignetteEffect> vignette;
    std::shared_ptr<Platform::Graphics::ColorMatrixEffect> opacity;
    std::shared_ptr<Platform::Graphics::ShadowEffect> shadow;
    std::shared_ptr<Platform::Graphics::AffineTransform2DEffect> shadowMove;
    std::shared_ptr<Platform::Graphics::CompositeEffect> shadowGroup;
    std::shared_ptr<Platform::Graphics::ShadowEffect> outline;
    std::shared_ptr<Platform::Graphics::AffineTransform2DEffect> outlineScale;
    std::shared_ptr<Platform::Graphics::CompositeEffect> outlineGroup;
    std::shared_ptr<Platform::Graphics::CompositeEffect> shadowAndOutline;
    std::shared_ptr<Platform::Graphics::CompositeEffect> composite;  // over, or cut (destination-in)
    std::shared_ptr<Platform::Graphics::BlendEffect> blend;
  };

  LayerEffectGraph();

  // The layer's contribution over `below` (none for the bottom layer); `layerBitmap` is its
  // texture or its working bitmap.
  std::shared_ptr<Platform::Graphics::Image> Build(const Layer& layer, const DrawingContext& context,
                                                   std::shared_ptr<Platform::Graphics::Image> layerBitmap,
                                                   std::shared_ptr<Platform::Graphics::Image> below);

  const Nodes& Effects() const { return nodes_; }

 private:
  std::shared_ptr<Platform::Graphics::Image> FillInput(const Layer& layer, const DrawingContext& context,
                                                       std::shared_ptr<Platform::Graphics::Image> layerBitmap);
  void Adjust(const Layer& layer);
  std::shared_ptr<Platform::Graphics::Image> Contribution(const Layer& layer);
  std::shared_ptr<Platform::Graphics::Image> Blend(const Layer& layer, std::shared_ptr<Platform::Graphics::Image> l,
                                                   std::shared_ptr<Platform::Graphics::Image> below);

  Nodes nodes_;
  std::shared_ptr<Platform::Graphics::Bitmap> fillBitmap_;
  Platform::Graphics::Color fillColor_;
  // What the adjustments and the placement were last set from.
  const void* adjustedFrom_ = nullptr;
  std::uint64_t adjustVersion_ = 0;
  std::uint64_t placementVersion_ = 0;
  // The placement version the transform was last built from, and whether it was finite.
  std::uint64_t transformVersion_ = 0;
  bool placed_ = false;
};

}  // namespace Inkora
