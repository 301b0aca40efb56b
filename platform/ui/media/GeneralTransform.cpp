/*
 * Turns the optional answer of the virtual TryTransform into a point or an exception, so derived
 * classes alone decide which points can be mapped.
 */
#include "platform/ui/media/GeneralTransform.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Platform::UI {

Point GeneralTransform::TransformPoint(Point point) const {
  if (auto transformed = TryTransform(point)) return *transformed;
  throw Runtime::InvalidOperationException("The point cannot be transformed.");
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::GeneralTransform) { type.Base<Platform::UI::DependencyObject>(); }
