#pragma once

#include <cstdint>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "platform/graphics/Color.h"

namespace Inkora {

// The canvas gradient: three colours, the middle one's position, the angle, and the filled box
// centred in the layer. The setters only store (and bump Version()); the brush does not mark
// its layer.
class GradientBrushInfo final : public Closable {
 public:
  GradientBrushInfo() = default;

  INKORA_RECORD_VALUE(float, m_gradientStop, gradientStop_)
  INKORA_RECORD_VALUE(double, m_imageWidth, imageWidth_)
  INKORA_RECORD_VALUE(double, m_imageHeight, imageHeight_)
  INKORA_RECORD_VALUE(double, m_width, width_)
  INKORA_RECORD_VALUE(double, m_height, height_)
  INKORA_RECORD_VALUE(Platform::Graphics::Color, m_firstColor, firstColor_)
  INKORA_RECORD_VALUE(Platform::Graphics::Color, m_middleColor, middleColor_)
  INKORA_RECORD_VALUE(Platform::Graphics::Color, m_secondColor, secondColor_)
  INKORA_RECORD_VALUE(float, m_angle, angle_)

  std::uint64_t Version() const { return version_; }

 private:
  float gradientStop_ = 0;
  double imageWidth_ = 0, imageHeight_ = 0, width_ = 0, height_ = 0;
  Platform::Graphics::Color firstColor_, middleColor_, secondColor_;
  float angle_ = 0;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
