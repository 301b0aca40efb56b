/*
 * Answers the general transform operations for affine transforms by asking the subclass for its
 * matrix on each call, so changed properties count at once.
 */
#include "platform/ui/media/Transform.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/media/MatrixTransform.h"

namespace Platform::UI {

std::optional<Point> Transform::TryTransform(Point point) const { return Value().Transform(point); }

Rect Transform::TransformBounds(const Rect& rect) const { return Value().TransformBounds(rect); }

std::shared_ptr<GeneralTransform> Transform::Inverse() const {
  auto inverse = Value().Inverse();
  // Null when the matrix has no inverse; otherwise a separate transform that does not follow later
  // changes to this one.
  return inverse ? std::make_shared<MatrixTransform>(*inverse) : nullptr;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Transform) { type.Base<Platform::UI::GeneralTransform>(); }
