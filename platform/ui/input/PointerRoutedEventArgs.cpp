/*
 * Converts the stored window position into an element's coordinates on request, working on a copy
 * so the event's own point stays unchanged.
 */
#include "platform/ui/input/PointerRoutedEventArgs.h"

#include "platform/ui/core/UIElement.h"

namespace Platform::UI {

PointerPoint PointerRoutedEventArgs::GetCurrentPoint(const std::shared_ptr<UIElement>& relativeTo) const {
  PointerPoint point = point_;
  if (relativeTo) point.Position = relativeTo->PointFromRoot(point.Position);
  return point;
}

}  // namespace Platform::UI
