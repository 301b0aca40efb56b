#pragma once

#include <memory>

#include "platform/graphics/ColorMatrix.h"
#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Input 0 through a 5×4 colour matrix on straight values, premultiplied again afterwards; the
// result is clamped only when stored. Identity by default.
class ColorMatrixEffect final : public Effect {
 public:
  static std::shared_ptr<ColorMatrixEffect> Create();

  const ColorMatrix& Matrix() const { return matrix_; }
  // Fails with InvalidArgument for a value that is not finite.
  void Matrix(const ColorMatrix& value);

 protected:
  bool IsNeutral() const override { return matrix_.IsIdentity(); }
  std::optional<ColorMatrix> AsColorMatrix() const override { return matrix_; }

 private:
  ColorMatrixEffect() : Effect(1) {}
  ColorMatrix matrix_;
};

}  // namespace Platform::Graphics
