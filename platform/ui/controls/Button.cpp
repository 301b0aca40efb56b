/*
 * Registers Button as a ButtonBase with no properties of its own.
 */
#include "platform/ui/controls/Button.h"

#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

Button::Button() = default;

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Button) { type.Base<Platform::UI::ButtonBase>(); }
