#pragma once

#include <vector>

#include "platform/ui/core/Point.h"
#include "platform/ui/core/UIElement.h"

namespace LumivaPro::Editor::Workspace::Testing {

// A mouse drag through the current window's input, as a person makes it: the button goes down at
// `local` in `element`'s coordinates, the pointer moves by each step in turn (window units), and
// the button comes up. The dispatcher runs until idle before the press (so the element is laid
// out) and after the release; each step is one manipulation delta once past the tap slop.
void DragThroughInput(const Platform::UI::UIElement& element, Platform::UI::Point local,
                      const std::vector<Platform::UI::Point>& steps);

// `step`, given along a sprite's own axes, on screen when the sprite is turned by `degrees`.
Platform::UI::Point TurnedBy(Platform::UI::Point step, double degrees);

}  // namespace LumivaPro::Editor::Workspace::Testing
