#pragma once

#include <memory>

#include "engine/core/Brush.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"

namespace Inkora {

// What the current brush settings look like: one white dot of the chosen radius at (100, 68) in
// a 200 × 200 picture, or a row of five growing dots in a 318 × 64 picture, at the chosen
// opacity and blurred by the hardness, drawn over whatever the layer holds. It needs no touches
// and always completes.
class BrushSettingsPreview final : public Brush {
 public:
  BrushSettingsPreview() = default;

  void SetParameters(double size, double opacity, double hardness);
  // Leaves the size as it was.
  void SetParameters(double opacity, double hardness, bool multibrush);
  // Drops the own device context and picture; the next draw makes them again.
  void ReleaseResources();

  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  double size_ = 0, opacity_ = 0, hardness_ = 0;
  bool multibrush_ = false;
  std::shared_ptr<Platform::Graphics::DeviceContext> own_;
  std::shared_ptr<Platform::Graphics::Bitmap> preview_;
};

}  // namespace Inkora
