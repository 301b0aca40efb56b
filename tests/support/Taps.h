#pragma once

#include "platform/ui/core/UIElement.h"

namespace Lumiva::Testing {

// Presses and releases the left mouse button at the centre of `element` as shown in the current
// window, through the window's input, as a person would, then runs the current thread's
// dispatcher until idle. False, sending nothing, when the element has no area on screen.
bool TapCentre(const Platform::UI::UIElement& element);

}  // namespace Lumiva::Testing
