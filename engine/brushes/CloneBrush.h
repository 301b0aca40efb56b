#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/brushes/CloneBrushInfo.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/Transform3DEffect.h"

namespace Inkora {

// A clone stamp: under a soft stroke through the touches, the layer shows the parent layer's
// texture moved by the record's offset (IsDraw), or SourceImage at its own place. The mask has
// the size of the parent layer's texture in both modes. Without a touch, a parent layer, or
// (without IsDraw) a source picture it paints nothing and does not complete.
class CloneBrush final : public Brush {
 public:
  explicit CloneBrush(std::shared_ptr<CloneBrushInfo> info);

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  struct Kept {
    std::uint64_t infoVersion = 0;
    std::weak_ptr<Platform::Graphics::Bitmap> picture;
    std::uint64_t pictureVersion = 0;
    std::size_t touches = 0;
  };
  float StrokeMargin() const;
  float BlurMargin(float scale) const;
  Platform::Graphics::RectF Reach(float dpi) const;
  void Prepare(const DrawingContext& context, const Platform::Graphics::Bitmap& texture);
  void Update(const std::shared_ptr<Platform::Graphics::Bitmap>& picture);

  std::shared_ptr<CloneBrushInfo> info_;
  std::shared_ptr<Platform::Graphics::StrokeStyle> style_;
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  std::shared_ptr<Platform::Graphics::Bitmap> mask_;
  std::shared_ptr<Platform::Graphics::Bitmap> result_;
  std::optional<Kept> kept_;
  std::shared_ptr<Platform::Graphics::GaussianBlurEffect> blur_;
  std::shared_ptr<Platform::Graphics::Transform3DEffect> move_;
  std::shared_ptr<Platform::Graphics::CompositeEffect> composite_;
  PendingPicture texture_;
  PendingPicture source_;
};

}  // namespace Inkora
