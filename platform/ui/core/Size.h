#pragma once

#include "platform/graphics/Size.h"

namespace Platform::UI {

using Size = Platform::Graphics::Size;

}  // namespace Platform::UI
