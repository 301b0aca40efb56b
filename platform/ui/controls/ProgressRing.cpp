/*
 * Defines a Control with a single property, IsActive, which is true unless set, so a new ring
 * starts active; the ring is no tab stop.
 */
#include "platform/ui/controls/ProgressRing.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(ProgressRing, bool, IsActive, PropertyMetadata(true))

ProgressRing::ProgressRing() { IsTabStop(false); }

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ProgressRing) {
  using namespace Platform::UI;
  type.Base<Control>();
  RegisterProperty(type, ProgressRing::IsActiveProperty(), &ProgressRing::IsActive, &ProgressRing::IsActive);
}
