#pragma once

#include <cstdint>
#include <memory>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/Geometry.h"

namespace Inkora {

// What the shape mask brush composes: a mask placed over a background by a full transform
// (centred, scaled, skewed, rotated about three axes, flipped, moved), the background optionally
// mirrored and blurred, and the result written back to FinalImage. Every setter and CopyPath
// bump Version().
class ShapeMaskBrushInfo final : public Closable {
 public:
  // Hands `info` this record's path and its translation, scale and back-scale values, in that
  // order.
  void CopyPath(const std::shared_ptr<ShapeMaskBrushInfo>& info) const;
  // Unloads the mask picture and lets it go; the background and final pictures stay.
  void UnLoadImages();

  INKORA_RECORD_VALUE(bool, IsUndo, isUndo_)
  INKORA_RECORD_VALUE(float, BlurValue, blur_)
  INKORA_RECORD_VALUE(float, ShadowBlurValue, shadowBlur_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, MaskImage, mask_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, BackgroundImage, background_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, FinalImage, final_)
  INKORA_RECORD_VALUE(double, TranslationX, translationX_)
  INKORA_RECORD_VALUE(double, TranslationY, translationY_)
  INKORA_RECORD_VALUE(double, ScaleX, scaleX_)
  INKORA_RECORD_VALUE(double, ScaleY, scaleY_)
  INKORA_RECORD_VALUE(double, ImageWidth, imageWidth_)
  INKORA_RECORD_VALUE(double, ImageHeight, imageHeight_)
  INKORA_RECORD_VALUE(double, SkewX, skewX_)
  INKORA_RECORD_VALUE(double, SkewY, skewY_)
  INKORA_RECORD_VALUE(double, ScaleBackX, scaleBackX_)
  INKORA_RECORD_VALUE(double, ScaleBackY, scaleBackY_)
  INKORA_RECORD_VALUE(double, RotateAngle, rotateAngle_)
  INKORA_RECORD_VALUE(double, RotationX, rotationX_)
  INKORA_RECORD_VALUE(double, RotationY, rotationY_)
  INKORA_RECORD_VALUE(bool, IsFlipedHorizontal, flipH_)
  INKORA_RECORD_VALUE(bool, BackgroundFLiped, backgroundFlipped_)
  INKORA_RECORD_VALUE(bool, IsFlipedVertical, flipV_)
  INKORA_RECORD_VALUE(std::int32_t, Mode, mode_)

  const std::shared_ptr<const Platform::Graphics::Geometry>& Path() const { return path_; }
  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override;

 private:
  bool isUndo_ = false;
  float blur_ = 0, shadowBlur_ = 0;
  std::shared_ptr<XUImage> mask_, background_, final_;
  double translationX_ = 0, translationY_ = 0, scaleX_ = 0, scaleY_ = 0, imageWidth_ = 0, imageHeight_ = 0;
  double skewX_ = 0, skewY_ = 0, scaleBackX_ = 0, scaleBackY_ = 0, rotateAngle_ = 0, rotationX_ = 0, rotationY_ = 0;
  bool flipH_ = false, backgroundFlipped_ = false, flipV_ = false;
  std::int32_t mode_ = 0;
  std::shared_ptr<const Platform::Graphics::Geometry> path_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
