#pragma once

#include <memory>

#include "engine/brushes/TemplateBrushInfo.h"
#include "engine/core/Brush.h"

namespace Inkora {

// A picture inside a window frame: the frame drawn as a mask, the placed picture kept where the
// mask is, over the cleared layer.
class TemplateBrush final : public Brush {
 public:
  // Fails with ArgumentNull for no record.
  explicit TemplateBrush(std::shared_ptr<TemplateBrushInfo> info);

  // A new 500 × 500 frame in the record: a white polygon through the touches, or a white
  // rectangle of the record's size and corner radius at its frame position.
  void SetUpBrush(const std::shared_ptr<DrawingContext>& drawingContext) override;
  // Before the frame and the picture are set, draws nothing and completes; while the picture
  // loads, draws nothing and does not complete.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<TemplateBrushInfo> info_;
};

}  // namespace Inkora
