#pragma once

#include "platform/graphics/Color.h"

namespace Platform::UI {

// The element tree's name for the drawing layer's colour.
using Color = Platform::Graphics::Color;

}  // namespace Platform::UI
