#pragma once

#include <memory>
#include <vector>

#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/RecordValue.h"
#include "engine/brushes/SoftMask.h"
#include "engine/core/Brush.h"
#include "engine/core/Closable.h"
#include "platform/graphics/Geometry.h"

namespace Inkora {

class XUImage;

// The settings of the shape-mask erase, its stored stroke path and its two working pictures: a
// copy of the layer's picture and the mask committed so far. Setters and CopyPath bump Version().
class ShapeMaskEraseBrushInfo final : public Closable {
 public:
  // Copies the stored path (shared), the hardness, opacity and width into `info`.
  void CopyPath(const std::shared_ptr<ShapeMaskEraseBrushInfo>& info) const;
  INKORA_RECORD_VALUE(float, BrushWidth, brushWidth_)
  INKORA_RECORD_VALUE(bool, IsUndo, isUndo_)
  INKORA_RECORD_VALUE(bool, IsErasing, isErasing_)
  INKORA_RECORD_VALUE(bool, InDrawingMode, inDrawingMode_)
  INKORA_RECORD_VALUE(bool, NeedToCreate, needToCreate_)
  INKORA_RECORD_VALUE(bool, FinishedDrawing, finishedDrawing_)
  INKORA_RECORD_VALUE(float, BrushHardness, brushHardness_)
  INKORA_RECORD_VALUE(float, BrushOpacity, brushOpacity_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, SourceImage, sourceImage_)
  // Drops the picture copy and the committed mask: the next draw starts from an empty mask.
  void UnLoadBitmaps();
  std::uint64_t Version() const { return version_; }

  // The brush's working state.
  INKORA_RECORD_VALUE(std::vector<Platform::Graphics::PointF>, StoredPath, path_)
  INKORA_RECORD_VALUE(std::shared_ptr<Platform::Graphics::Bitmap>, CommittedMask, mask_)
  INKORA_RECORD_VALUE(std::shared_ptr<Platform::Graphics::Bitmap>, PictureCopy, copy_)

 protected:
  void Teardown() override;

 private:
  float brushWidth_ = 0, brushHardness_ = 0, brushOpacity_ = 0;
  bool isUndo_ = false, isErasing_ = false, inDrawingMode_ = false, needToCreate_ = false, finishedDrawing_ = false;
  std::shared_ptr<XUImage> sourceImage_;
  // The stored path as its points in working pixels (2h in), shared by CopyPath.
  std::vector<Platform::Graphics::PointF> path_;
  std::shared_ptr<Platform::Graphics::Bitmap> mask_;
  std::shared_ptr<Platform::Graphics::Bitmap> copy_;
  std::uint64_t version_ = 1;
};

// Erases a layer through an accumulated mask: the layer shows a copy of its picture minus the
// mask. In drawing mode the current soft stroke is added to the mask (IsErasing) or taken out of
// it, and FinishedDrawing commits the result. Settings are read at every draw.
class ShapeMaskEraseBrush final : public Brush {
 public:
  explicit ShapeMaskEraseBrush(std::shared_ptr<ShapeMaskEraseBrushInfo> info);

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const SoftMask& Mask() const { return mask_; }

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<ShapeMaskEraseBrushInfo> info_;
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  bool contextMade_ = false;
  SoftMask mask_;
  StrokeMask stroke_;
  PendingPicture pending_;
};

}  // namespace Inkora
