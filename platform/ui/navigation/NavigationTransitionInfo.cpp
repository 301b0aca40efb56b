/*
 * Registers the type for reflection, naming no base and no properties.
 */
#include "platform/ui/navigation/NavigationTransitionInfo.h"

#include "platform/ui/core/TypeRegistration.h"

PLATFORM_TYPE(Platform::UI::NavigationTransitionInfo) {}
