#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/brushes/RecordValue.h"
#include "engine/brushes/ShapedPhoto.h"
#include "engine/core/Closable.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix3x2.h"

namespace Inkora {

class DrawingContext;
class XUImage;

// What the collage cell and the window frame records share: the photo, its placement (a
// translation, a scale about a centre, flips) and the photo's bitmap, which may still be
// loading. Every change bumps Version().
class PlacedPhotoInfo : public Closable {
 public:
  std::shared_ptr<XUImage> XuImage() const;
  // Another photo drops the bitmaps made for the one before, so the next draw makes them anew.
  void XuImage(std::shared_ptr<XUImage> value);
  INKORA_RECORD_VALUE(float, TranslationX, translationX_)
  INKORA_RECORD_VALUE(float, TranslationY, translationY_)
  INKORA_RECORD_VALUE(float, CenterX, centerX_)
  INKORA_RECORD_VALUE(float, CenterY, centerY_)
  INKORA_RECORD_VALUE(float, ScaleX, scaleX_)
  INKORA_RECORD_VALUE(float, ScaleY, scaleY_)

  void FlipVertical();
  void FlipHorizontal();
  bool IsFlippedVertically() const;
  bool IsFlippedHorizontally() const;

  // Holds the photo's bitmap and makes the record's working bitmaps at its size and DPI; a photo
  // still loading gets them when it arrives. "Bitmap was null" for a photo that cannot load.
  void CreateBitmaps(const std::shared_ptr<DrawingContext>& drawingContext);
  // True once the bitmaps exist; otherwise asks for the photo once and calls `arrived` when it
  // has come and its bitmaps are made.
  bool PhotoReady(const std::shared_ptr<DrawingContext>& drawingContext, std::function<void()> arrived);
  const std::shared_ptr<Platform::Graphics::Bitmap>& PhotoBitmap() const;

  std::uint64_t Version() const { return version_; }
  // What the record's shape mask holds, for the brushes that draw through it.
  ShapeMask& DrawnShape() { return drawnShape_; }

 protected:
  PlacedPhotoInfo() = default;

  // Scale about the centre (x negated by the horizontal flip), turn about it by `degrees`
  // (clockwise on the y-down canvas), translate (negated by the vertical flip), and with the
  // vertical flip a half turn about the centre.
  Platform::Graphics::Matrix3x2 PlacementTurnedBy(float degrees) const;
  // Makes the working bitmaps for a photo that has come.
  virtual void MakeBitmapsLike(const Platform::Graphics::Bitmap& photo) = 0;
  // Drops the working bitmaps made for the photo before.
  virtual void DropBitmaps() = 0;
  void DropPhoto();
  void Teardown() override;

  std::uint64_t version_ = 1;

 private:
  std::shared_ptr<XUImage> image_;
  float translationX_ = 0, translationY_ = 0, centerX_ = 0, centerY_ = 0, scaleX_ = 1, scaleY_ = 1;
  bool flipVertical_ = false, flipHorizontal_ = false;
  std::shared_ptr<Platform::Graphics::Bitmap> photo_;
  PhotoArrival arrival_;
  ShapeMask drawnShape_;
};

}  // namespace Inkora
