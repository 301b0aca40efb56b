/*
 * Registers CheckBox with the type system as a ToggleButton, adding nothing more.
 */
#include "platform/ui/CheckBox.h"

#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

CheckBox::CheckBox() = default;

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::CheckBox) { type.Base<Platform::UI::ToggleButton>(); }
