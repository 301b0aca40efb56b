#pragma once

#include <memory>

#include "engine/brushes/CollageBrushInfo.h"
#include "engine/core/Brush.h"

namespace Inkora {

// A collage cell on its layer: the cell's outline (SVG path data, or a polygon through the
// touches) drawn as a mask, and the layer redrawn as the placed photo cut to it. No touch is
// needed to draw.
class CollageEffectBrush final : public Brush {
 public:
  // Fails with ArgumentNull for no record.
  explicit CollageEffectBrush(std::shared_ptr<CollageBrushInfo> brushInfo);

  // A new 500 × 500 document in the record holding a red "path" whose "d" is the record's
  // SvgPath.
  void CreateSvgPath(const std::shared_ptr<DrawingContext>& drawingContext);
  // The same with a red "polygon" through the touches; none gives the single point (0, 0).
  void CreateSvgPoints(const std::shared_ptr<DrawingContext>& drawingContext);

  void DXDispose() override;
  // Before the record has a document, a photo or bitmaps, draws nothing and completes; while
  // the photo loads, draws nothing and does not complete.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<CollageBrushInfo> info_;
};

}  // namespace Inkora
