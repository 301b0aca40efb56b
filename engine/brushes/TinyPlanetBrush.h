#pragma once

#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Brush.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/CustomEffect.h"

namespace Inkora {

// Replaces the layer's content by its picture bent into a tiny planet and squeezed into a
// height × height square at the origin. The effect is made at the first draw with a picture and
// kept; the values reach it unchanged at every draw. Without a picture it paints nothing and
// completes. The layer's transform is left as it was found.
class TinyPlanetBrush final : public Brush {
 public:
  TinyPlanetBrush() = default;

  void SetTexture(std::shared_ptr<XUImage> texture, const std::shared_ptr<BitmapInfo>& info);
  void SetValues(float zoom, float rotate, float blur, float linear, float fromTop, float horizont);

  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const std::shared_ptr<Platform::Graphics::CustomEffect>& Effect() const { return effect_; }

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<XUImage> picture_;
  float height_ = 0, zoom_ = 0, rotate_ = 0, blur_ = 0, linear_ = 0, fromTop_ = 0, horizont_ = 0;
  std::shared_ptr<Platform::Graphics::CustomEffect> effect_;
  PendingPicture wait_;
};

}  // namespace Inkora
