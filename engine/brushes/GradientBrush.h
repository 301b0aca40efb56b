#pragma once

#include <memory>

#include "engine/brushes/GradientBrushInfo.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Types.h"

namespace Inkora {

// Fills its layer with a three-colour linear gradient along an angle over a box centred in the
// layer, after clearing it; touches are not used.
class GradientBrush final : public Brush {
 public:
  // Fails with ArgumentNull for no record.
  explicit GradientBrush(std::shared_ptr<GradientBrushInfo> info);

  // The gradient line in a box of width × height: the first colour lies at the start.
  struct Line {
    Platform::Graphics::PointF start, end;
  };
  static Line LineFor(double width, double height, float angle);

  // A box of zero or not-finite size leaves the layer cleared and completes.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<GradientBrushInfo> info_;
};

}  // namespace Inkora
