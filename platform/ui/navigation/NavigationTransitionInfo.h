#pragma once

#include "platform/runtime/Object.h"

namespace Platform::UI {

// How a navigation would animate the page change. The element tree shows pages without
// transitions, so a frame takes it and shows the page at once.
class NavigationTransitionInfo : public Runtime::Object {};

}  // namespace Platform::UI
