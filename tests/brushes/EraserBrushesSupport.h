#pragma once

#include <memory>
#include <vector>

#include "EffectPictures.h"
#include "EngineTestSupport.h"
#include "engine/core/Brush.h"

namespace Inkora::Testing {

// A layer whose texture is a copy of `picture`, placed at `width` × `height` units (the
// texture's own size when 0), and a context drawing into a working copy of the texture, as the
// layer's render gives its brushes.
struct EraserScene {
  explicit EraserScene(Platform::Graphics::SizeU size, float width = 0, float height = 0);
  // The working copy refreshed from the texture, then one draw of `brush`; true when it completed.
  bool Pass(Brush& brush);
  // Renders the layer through its brushes (finished ones are baked into the texture).
  void Render();
  std::shared_ptr<Platform::Graphics::Bitmap> Texture() const { return layer->GetTexture()->GetBitmap(); }
  std::shared_ptr<Platform::Graphics::Bitmap> Working() const { return working->GetTargetBitmap(); }

  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  std::shared_ptr<Platform::Graphics::Bitmap> picture;
  std::shared_ptr<Layer> layer;
  std::shared_ptr<DrawingContext> working;
};

std::shared_ptr<XUImage> ImageOfBitmap(const std::shared_ptr<DrawingContext>& context,
                                       const Platform::Graphics::Bitmap& bitmap);
// Touches along a wave from (x0, y) to (x1, y), `count` of them.
std::vector<std::shared_ptr<Touch>> Wave(float x0, float x1, float y, float amplitude, int count);
// The largest difference of any channel of any pixel of two colour bitmaps of one size.
int LargestDifference(const Platform::Graphics::Bitmap& a, const Platform::Graphics::Bitmap& b);
// How many pixels differ by more than `tolerance` in some channel.
int PixelsApart(const Platform::Graphics::Bitmap& a, const Platform::Graphics::Bitmap& b, int tolerance);
bool SamePixels(const Platform::Graphics::Bitmap& a, const Platform::Graphics::Bitmap& b);

}  // namespace Inkora::Testing
