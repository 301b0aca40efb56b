#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/brushes/ShapedPhoto.h"
#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/SvgDocument.h"

namespace Inkora {

class DrawingContext;
class XUImage;

// A photo window: the frame (a rounded rectangle, or a polygon through the brush's touches),
// the picture's placement (translation, scale and rotation about a centre, flips) and the
// bitmaps it is composed in. Every change bumps Version().
class TemplateBrushInfo final : public Closable {
 public:
  TemplateBrushInfo() = default;

  void FlipVertical();
  void FlipHorizontal();
  bool IsFlippedVertically() const;
  bool IsFlippedHorizontally() const;
  // Holds the picture's bitmap and makes the shape bitmap at its size and DPI; a picture still
  // loading gets it when it arrives. "Bitmap was null" for a picture that cannot load.
  void CreateBitmaps(const std::shared_ptr<DrawingContext>& drawingContext);

  INKORA_RECORD_VALUE(float, height, height_)
  INKORA_RECORD_VALUE(float, width, width_)
  INKORA_RECORD_VALUE(float, radius, radius_)
  INKORA_RECORD_VALUE(float, TranslationX, translationX_)
  INKORA_RECORD_VALUE(float, TranslationY, translationY_)
  INKORA_RECORD_VALUE(float, svgTranslationX, svgTranslationX_)
  INKORA_RECORD_VALUE(float, svgTranslationY, svgTranslationY_)
  INKORA_RECORD_VALUE(float, CenterX, centerX_)
  INKORA_RECORD_VALUE(float, CenterY, centerY_)
  INKORA_RECORD_VALUE(float, ScaleX, scaleX_)
  INKORA_RECORD_VALUE(float, ScaleY, scaleY_)
  INKORA_RECORD_VALUE(float, Rotate, rotate_)
  INKORA_RECORD_VALUE(bool, IsNeedToRotate, isNeedToRotate_)
  std::shared_ptr<XUImage> XuImage() const;
  // Another picture drops the bitmaps made for the one before, so the next draw makes them anew.
  void XuImage(std::shared_ptr<XUImage> value);

  // Scale about the centre (x negated by the horizontal flip), turn about it by Rotate
  // (clockwise on the y-down canvas), translate (negated by the vertical flip), and with the
  // vertical flip a half turn about the centre.
  Platform::Graphics::Matrix3x2 Placement() const;

  const std::shared_ptr<Platform::Graphics::SvgDocument>& Frame() const;
  void Frame(std::shared_ptr<Platform::Graphics::SvgDocument> value);
  const std::shared_ptr<Platform::Graphics::Bitmap>& PictureBitmap() const;
  const std::shared_ptr<Platform::Graphics::Bitmap>& ShapeBitmap() const;

  // True once the bitmaps exist; otherwise asks for the picture once and calls `arrived` when it
  // has come and its bitmaps are made.
  bool PictureReady(const std::shared_ptr<DrawingContext>& drawingContext, std::function<void()> arrived);

  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override;

 private:
  void Adopt(std::shared_ptr<Platform::Graphics::Bitmap> picture);

 private:
  float height_ = 0, width_ = 0, radius_ = 0, translationX_ = 0, translationY_ = 0;
  float svgTranslationX_ = 0, svgTranslationY_ = 0, centerX_ = 0, centerY_ = 0;
  float scaleX_ = 1, scaleY_ = 1, rotate_ = 0;
  bool isNeedToRotate_ = false;
  std::shared_ptr<XUImage> image_;
  bool flipVertical_ = false, flipHorizontal_ = false;
  std::shared_ptr<Platform::Graphics::SvgDocument> frame_;
  std::shared_ptr<Platform::Graphics::Bitmap> picture_, shape_;
  PhotoArrival arrival_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
