#pragma once

#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Size.h"

namespace Inkora {

class XUImage;

// Tiles a pattern picture over a rectangle anchored at the target's origin, on a target cleared
// to opaque red, then ends itself so its layer bakes and drops it.
class PatterFillBrush final : public Brush {
 public:
  PatterFillBrush() = default;

  // Neither draws nor marks the layer.
  void SetTexture(std::shared_ptr<XUImage> texture, Platform::Graphics::Size size);
  // Releases the texture: later draws paint nothing and complete until a new one is set.
  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<XUImage> texture_;
  float fillWidth_ = 0, fillHeight_ = 0;
  PendingPicture picture_;
};

}  // namespace Inkora
