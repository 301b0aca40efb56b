#pragma once

#include <memory>

#include "engine/brushes/PlacedPhotoInfo.h"
#include "engine/brushes/RecordValue.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/SvgDocument.h"

namespace Inkora {

// A photo window: the placed picture, turned by Rotate as well, the frame (a rounded rectangle,
// or a polygon through the brush's touches) and the shape bitmap it is composed in.
class TemplateBrushInfo final : public PlacedPhotoInfo {
 public:
  TemplateBrushInfo() = default;

  INKORA_RECORD_VALUE(float, height, height_)
  INKORA_RECORD_VALUE(float, width, width_)
  INKORA_RECORD_VALUE(float, radius, radius_)
  INKORA_RECORD_VALUE(float, svgTranslationX, svgTranslationX_)
  INKORA_RECORD_VALUE(float, svgTranslationY, svgTranslationY_)
  INKORA_RECORD_VALUE(float, Rotate, rotate_)
  INKORA_RECORD_VALUE(bool, IsNeedToRotate, isNeedToRotate_)

  Platform::Graphics::Matrix3x2 Placement() const { return PlacementTurnedBy(rotate_); }

  const std::shared_ptr<Platform::Graphics::SvgDocument>& Frame() const;
  void Frame(std::shared_ptr<Platform::Graphics::SvgDocument> value);
  const std::shared_ptr<Platform::Graphics::Bitmap>& ShapeBitmap() const;

 protected:
  void MakeBitmapsLike(const Platform::Graphics::Bitmap& photo) override;
  void DropBitmaps() override;
  void Teardown() override;

 private:
  float height_ = 0, width_ = 0, radius_ = 0;
  float svgTranslationX_ = 0, svgTranslationY_ = 0, rotate_ = 0;
  bool isNeedToRotate_ = false;
  std::shared_ptr<Platform::Graphics::SvgDocument> frame_;
  std::shared_ptr<Platform::Graphics::Bitmap> shape_;
};

}  // namespace Inkora
