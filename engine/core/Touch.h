#pragma once

#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"

namespace Inkora {

// One pointer sample of a stroke, in the layer's pixels. Pressure is kept for the caller only.
class Touch final : public Platform::Runtime::Object {
 public:
  Platform::Graphics::PointF Point() const { return point_; }
  void Point(Platform::Graphics::PointF value) { point_ = value; }
  float Pressure() const { return pressure_; }
  void Pressure(float value) { pressure_ = value; }

 private:
  Platform::Graphics::PointF point_;
  float pressure_ = 0;
};

}  // namespace Inkora
