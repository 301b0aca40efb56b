/*
 * Answers where a gesture happened by converting its window position into the requested element's
 * coordinates.
 */
#include "platform/ui/input/TappedRoutedEventArgs.h"

#include "platform/ui/core/UIElement.h"

namespace Platform::UI {

Point GestureRoutedEventArgs::GetPosition(const std::shared_ptr<UIElement>& relativeTo) const {
  return relativeTo ? relativeTo->PointFromRoot(windowPosition_) : windowPosition_;
}

}  // namespace Platform::UI
