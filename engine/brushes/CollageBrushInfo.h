#pragma once

#include <memory>
#include <string>

#include "engine/brushes/PlacedPhotoInfo.h"
#include "engine/brushes/RecordValue.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/SvgDocument.h"

namespace Inkora {

class DrawingContext;
class XUImage;

// One collage cell: the placed photo, the cell's outline as SVG path data, and the mask bitmap
// the cell is composed through.
class CollageBrushInfo final : public PlacedPhotoInfo {
 public:
  CollageBrushInfo() = default;

  INKORA_RECORD_VALUE(std::string, SvgPath, svgPath_)

  // Drops the photo and mask bitmaps.
  void ClearBitmaps();
  // The unplaced photo cut by the cell's shape, as a new bitmap of `xuimage`. Does nothing before
  // the bitmaps exist.
  void CreateIcon(const std::shared_ptr<XUImage>& xuimage, const std::shared_ptr<DrawingContext>& drawingContext);

  // The placement without a turn.
  Platform::Graphics::Matrix3x2 Placement() const { return PlacementTurnedBy(0); }

  const std::shared_ptr<Platform::Graphics::SvgDocument>& Document() const;
  void Document(std::shared_ptr<Platform::Graphics::SvgDocument> value);
  const std::shared_ptr<Platform::Graphics::Bitmap>& MaskBitmap() const;

 protected:
  void MakeBitmapsLike(const Platform::Graphics::Bitmap& photo) override;
  void DropBitmaps() override;
  void Teardown() override;

 private:
  std::string svgPath_;
  std::shared_ptr<Platform::Graphics::SvgDocument> document_;
  std::shared_ptr<Platform::Graphics::Bitmap> mask_;
};

}  // namespace Inkora
