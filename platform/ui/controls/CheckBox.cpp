/*
 * Registers CheckBox with ToggleButton as its base and adds no behaviour.
 */
#include "platform/ui/controls/CheckBox.h"

#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

CheckBox::CheckBox() = default;

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::CheckBox) { type.Base<Platform::UI::ToggleButton>(); }
