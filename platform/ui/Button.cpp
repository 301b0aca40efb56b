/*
 * Registers Button with the type system as a ButtonBase, adding nothing more.
 */
#include "platform/ui/Button.h"

#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

Button::Button() = default;

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Button) { type.Base<Platform::UI::ButtonBase>(); }
