#pragma once

#include <memory>

#include "engine/brushes/EraseInfo.h"
#include "engine/brushes/EraserRecords.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/SoftMask.h"
#include "engine/core/Brush.h"
#include "engine/core/DrawingBase.h"

namespace Inkora {

// Cuts what a free-hand outline encloses out of its layer's picture. The outline is filled into
// a mask of the texture's size at every draw, so fills add up, and the layer shows its texture
// minus everything filled so far. The mask outlives DXDispose.
class LassoEraserBrush final : public Brush {
 public:
  explicit LassoEraserBrush(std::shared_ptr<LassoBrushInfo> info);

  // Always completes, unless the texture is still loading.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const std::shared_ptr<EraseInfo>& MaskRecord() const { return maskRecord_; }

 protected:
  void Teardown() override;

 private:
  bool Prepare(const std::shared_ptr<DrawingContext>& context);

  std::shared_ptr<LassoBrushInfo> info_;
  std::shared_ptr<DrawingBase> pipeline_;
  std::shared_ptr<EraseInfo> maskRecord_;
  bool contextMade_ = false;
  bool prepared_ = false;
  SoftMask mask_;
  std::shared_ptr<Platform::Graphics::Bitmap> texture_;
  PendingPicture pending_;
};

}  // namespace Inkora
