/*
 * Holds the opacity and transform common to brushes, checking both as they are set; the
 * constructor uses the same opacity setter.
 */
#include "platform/graphics/Brush.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {

Brush::Brush(float opacity) { Opacity(opacity); }

// NaN would pass through clamp, whose comparisons are false for it, so it becomes 0 first.
void Brush::Opacity(float value) { opacity_ = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f); }

void Brush::Transform(const Matrix3x2& value) {
  if (!value.IsFinite()) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Brush transform is not finite");
  }
  transform_ = value;
}

}  // namespace Platform::Graphics
