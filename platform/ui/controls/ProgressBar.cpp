/*
 * Adds the IsIndeterminate property to RangeBase and sets the bar's defaults, among them that it
 * is no tab stop.
 */
#include "platform/ui/controls/ProgressBar.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(ProgressBar, bool, IsIndeterminate, PropertyMetadata(false))

ProgressBar::ProgressBar() {
  // Replaces the base's default of 1; with Minimum at 0, Value reads as a percentage.
  Maximum(100.0);
  IsTabStop(false);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ProgressBar) {
  using namespace Platform::UI;
  type.Base<RangeBase>();
  RegisterProperty(type, ProgressBar::IsIndeterminateProperty(), &ProgressBar::IsIndeterminate,
                   &ProgressBar::IsIndeterminate);
}
