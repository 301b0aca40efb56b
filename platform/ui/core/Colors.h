#pragma once

#include "platform/graphics/Colors.h"
#include "platform/ui/core/Color.h"

namespace Platform::UI {

using Colors = Platform::Graphics::Colors;

}  // namespace Platform::UI
