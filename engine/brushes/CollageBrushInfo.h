#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/brushes/ShapedPhoto.h"
#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/SvgDocument.h"

namespace Inkora {

class DrawingContext;
class XUImage;

// One collage cell: the photo, its placement (a translation, a scale about a centre, flips),
// the cell's outline as SVG path data, and the bitmaps the cell is composed in. Every change
// bumps Version().
class CollageBrushInfo final : public Closable {
 public:
  CollageBrushInfo() = default;

  std::shared_ptr<XUImage> XuImage() const;
  // Another photo drops the bitmaps made for the one before, so the next draw makes them anew.
  void XuImage(std::shared_ptr<XUImage> value);
  INKORA_RECORD_VALUE(float, TranslationX, translationX_)
  INKORA_RECORD_VALUE(float, TranslationY, translationY_)
  INKORA_RECORD_VALUE(float, CenterX, centerX_)
  INKORA_RECORD_VALUE(float, CenterY, centerY_)
  INKORA_RECORD_VALUE(float, ScaleX, scaleX_)
  INKORA_RECORD_VALUE(float, ScaleY, scaleY_)
  INKORA_RECORD_VALUE(std::string, SvgPath, svgPath_)

  // Drops the photo and mask bitmaps.
  void ClearBitmaps();
  void FlipVertical();
  void FlipHorizontal();
  bool IsFlippedVertically() const;
  bool IsFlippedHorizontally() const;
  // The unplaced photo cut by the mask, copied into `xuimage`. Does nothing before the bitmaps
  // exist.
  void CreateIcon(const std::shared_ptr<XUImage>& xuimage, const std::shared_ptr<DrawingContext>& drawingContext);
  // Holds the photo's bitmap and makes the mask and icon bitmaps at its size and DPI; a photo
  // still loading gets them when it arrives. "Bitmap was null" for a photo that cannot load.
  void CreateBitmaps(const std::shared_ptr<DrawingContext>& drawingContext);

  // The photo's placement: a scale by (sx, sy) about the centre and the translation, sx
  // negated by the horizontal flip, the translation by the vertical flip, which also turns the
  // photo 180° about the centre.
  Platform::Graphics::Matrix3x2 Placement() const;

  const std::shared_ptr<Platform::Graphics::SvgDocument>& Document() const;
  void Document(std::shared_ptr<Platform::Graphics::SvgDocument> value);
  const std::shared_ptr<Platform::Graphics::Bitmap>& PhotoBitmap() const;
  const std::shared_ptr<Platform::Graphics::Bitmap>& MaskBitmap() const;
  const std::shared_ptr<Platform::Graphics::Bitmap>& IconBitmap() const;

  // True once the bitmaps exist; otherwise asks for the photo once and calls `arrived` when it
  // has come and its bitmaps are made.
  bool PhotoReady(const std::shared_ptr<DrawingContext>& drawingContext, std::function<void()> arrived);

  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override;

 private:
  void Adopt(std::shared_ptr<Platform::Graphics::Bitmap> photo);

 private:
  std::shared_ptr<XUImage> image_;
  float translationX_ = 0, translationY_ = 0, centerX_ = 0, centerY_ = 0, scaleX_ = 1, scaleY_ = 1;
  std::string svgPath_;
  bool flipVertical_ = false, flipHorizontal_ = false;
  std::shared_ptr<Platform::Graphics::SvgDocument> document_;
  std::shared_ptr<Platform::Graphics::Bitmap> photo_, mask_, icon_;
  PhotoArrival arrival_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
