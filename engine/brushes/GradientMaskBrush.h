#pragma once

#include <cstdint>
#include <memory>

#include "engine/brushes/GradientInfo.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Size.h"

namespace Platform::Graphics {
class Bitmap;
}

namespace Inkora {

// Replaces the layer's content by the record's picture faded through a gradient: linear along
// the record's angle, or radial about the picture's centre over a black underlay painted through
// the picture's alpha. Draws once it has a touch; paints nothing and does not complete before.
class GradientMaskBrush final : public Brush {
 public:
  explicit GradientMaskBrush(std::shared_ptr<GradientInfo> info);

  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  // The linear axis of the last draw, and the radial centre and radius.
  Platform::Graphics::PointF StartPoint() const { return start_; }
  Platform::Graphics::PointF EndPoint() const { return end_; }
  // The opacity brush of a picture of width × height, for the record's values now; sets the
  // linear axis.
  std::shared_ptr<Platform::Graphics::Brush> Gradient(std::uint32_t width, std::uint32_t height);

 protected:
  void Teardown() override;

 private:
  bool LinearMask(Platform::Graphics::SizeU size);

  std::shared_ptr<GradientInfo> info_;
  Platform::Graphics::PointF start_, end_;
  // The linear gradient's opacity per pixel, kept for the next draw.
  std::shared_ptr<Platform::Graphics::Bitmap> mask_;
  PendingPicture wait_;
};

}  // namespace Inkora
