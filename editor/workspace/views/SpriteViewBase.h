#pragma once

#include "platform/ui/core/UserControl.h"

namespace LumivaPro::Views {

// What the overlays of the frameless sprite kinds derive from.
class SpriteViewBase : public Platform::UI::UserControl {};

}  // namespace LumivaPro::Views
