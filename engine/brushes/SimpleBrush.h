#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Brush.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/StrokeStyle.h"

namespace Inkora {

// The plain freehand brush: one polyline through the touches as a row of round dots of the
// brush's size, spaced (spacing ÷ 70) × size apart; the default spacing reads as a solid line.
// The stroke style is made at a draw and made again after the spacing changes.
class SimpleBrush final : public Brush {
 public:
  SimpleBrush();

  void SetProperties(float size, Platform::Graphics::Color color, float spacing);
  void SetSize(float size);
  void SetColor(Platform::Graphics::Color color);
  void SetSpacing(float spacing);
  // 0 draws; any other value draws nothing.
  std::int32_t BrushDrawMode() const;
  void BrushDrawMode(std::int32_t value);

  // Fails with a bad function call for an empty completion, before drawing.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const std::shared_ptr<Platform::Graphics::StrokeStyle>& StrokeStyle() const { return style_; }
  Platform::Graphics::ColorF Color() const { return color_; }

 protected:
  void Teardown() override;

 private:
  float size_ = 20;
  Platform::Graphics::ColorF color_{0, 0, 0, 1};
  float spacing_ = 1;
  std::int32_t drawMode_ = 0;
  std::shared_ptr<Platform::Graphics::StrokeStyle> style_;
};

}  // namespace Inkora
