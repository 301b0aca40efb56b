/*
 * Holds a colour matrix for an effect; every entry is checked before Update, so a refused matrix
 * leaves the old one in place.
 */
#include "platform/graphics/ColorMatrixEffect.h"

#include "platform/graphics/detail/Checks.h"

namespace Platform::Graphics {

std::shared_ptr<ColorMatrixEffect> ColorMatrixEffect::Create() {
  return std::shared_ptr<ColorMatrixEffect>(new ColorMatrixEffect());
}

void ColorMatrixEffect::Matrix(const ColorMatrix& value) {
  for (const auto& row : value.m) {
    for (float v : row) detail::Finite(v, "A colour matrix entry");
  }
  Update(matrix_, value);
}

}  // namespace Platform::Graphics
