#pragma once

#include "platform/graphics/Matrix3x2.h"
#include "platform/runtime/Object.h"

namespace Platform::Graphics {

enum class BrushKind { SolidColor, Bitmap, LinearGradient, RadialGradient };

// What fills or strokes a shape. A brush lives in the space of what it paints: the device
// context's transform moves both together, the brush's own transform comes first.
class Brush : public Runtime::Object {
 public:
  virtual BrushKind Kind() const = 0;

  // Multiplies everything the brush paints; kept within 0 to 1.
  float Opacity() const { return opacity_; }
  void Opacity(float value);
  const Matrix3x2& Transform() const { return transform_; }
  void Transform(const Matrix3x2& value);

 protected:
  explicit Brush(float opacity);

 private:
  float opacity_ = 1;
  Matrix3x2 transform_;
};

}  // namespace Platform::Graphics
