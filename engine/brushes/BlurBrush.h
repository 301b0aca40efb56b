#pragma once

#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/GaussianBlurEffect.h"

namespace Inkora {

// Replaces the layer's content by its source picture blurred (hard border) by the blur value,
// or unblurred at 0. Draws once it has a touch; paints nothing and does not complete before.
class BlurBrush final : public Brush {
 public:
  explicit BlurBrush(std::shared_ptr<XUImage> SourceImage);

  void SetBlur(float Blur);
  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<XUImage> source_;
  float blur_ = 0;
  std::shared_ptr<Platform::Graphics::GaussianBlurEffect> effect_;
  PendingPicture wait_;
};

}  // namespace Inkora
