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
// later runs of the same picture reuse them, and DXDispose keeps them; a new SourceImage, or a
// change to its pixels, makes a new session from it.
class EffectBrush final : public Brush {
 public:
  explicit EffectBrush(std::shared_ptr<EffectBrushInfo> info);

  // Loads SourceImage and makes the output bitmap, and the readback of the picture when the record
  // has no session made from it; false while it loads.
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
