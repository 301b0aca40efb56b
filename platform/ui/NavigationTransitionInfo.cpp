/*
 * Registers NavigationTransitionInfo with the type system, adding no details of its own.
 */
#include "platform/ui/NavigationTransitionInfo.h"

#include "platform/ui/TypeRegistration.h"

PLATFORM_TYPE(Platform::UI::NavigationTransitionInfo) {}
