#pragma once

#include <cstdint>
#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Brush.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/CustomEffect.h"

namespace Inkora {

// Replaces the layer's content by its picture run through the run-out effect, or the radial
// stretch for kind 4 (DualRunoutVertical). The effect is chosen at the first draw with a picture
// and kept; the values are set at every draw. Without a picture it paints nothing and
// completes. The touches are not read.
class RunOutBrush final : public Brush {
 public:
  RunOutBrush() = default;

  void SetType(RunoutType type);
  void SetTexture(std::shared_ptr<XUImage> input, const std::shared_ptr<BitmapInfo>& output);
  void SetValues(Platform::Graphics::PointF leftPoint, Platform::Graphics::PointF rightPoint, std::int32_t direction,
                 float length);
  void SetValues(Platform::Graphics::PointF center, float radius, float angle1, float angle2, float depth);
  const std::shared_ptr<XUImage>& EffectImage() const;
  void EffectImage(std::shared_ptr<XUImage> value);

  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const std::shared_ptr<Platform::Graphics::CustomEffect>& Effect() const { return effect_; }

 protected:
  void Teardown() override;

 private:
  float kind_ = 0;
  std::shared_ptr<XUImage> input_;
  float outputHeight_ = 0, outputWidth_ = 0;
  Platform::Graphics::PointF left_, right_;
  float direction_ = 0, length_ = 0;
  Platform::Graphics::PointF center_;
  float radius_ = 0, angle1_ = 0, angle2_ = 0, depth_ = 0;
  bool radial_ = false;
  std::shared_ptr<Platform::Graphics::CustomEffect> effect_;
  std::shared_ptr<XUImage> effectImage_;
  PendingPicture wait_;
};

}  // namespace Inkora
