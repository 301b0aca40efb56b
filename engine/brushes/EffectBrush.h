#pragma once

#include <memory>
#include <vector>

#include "engine/brushes/EffectBrushInfo.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Bitmap.h"

namespace Inkora {

// Runs the record's effect graph ("destination" node) over its picture and paints the result into
// the layer, leaving a copy in EffectImage. The session and its "source" image live in the record:
// later runs reprocess the picture of the record's first run, and DXDispose keeps them.
class EffectBrush final : public Brush {
 public:
  explicit EffectBrush(std::shared_ptr<EffectBrushInfo> info);

  // Loads SourceImage and makes the output bitmap, and the readback of the picture while the
  // record has no session to hand it to; false while it loads.
  bool CreateBitmap(const std::shared_ptr<DrawingContext>& context);
  // Reads the picture back, runs the graph and copies its answer into the output bitmap. An
  // answer that is not width × height × 4 bytes is refused and nothing is copied.
  void SetEffect();

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<EffectBrushInfo> info_;
  PendingPicture picture_;
  std::shared_ptr<Platform::Graphics::Bitmap> output_, readback_;
  float width_ = 0, height_ = 0;
  bool created_ = false;
};

}  // namespace Inkora
