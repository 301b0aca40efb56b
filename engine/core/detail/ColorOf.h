#pragma once

#include "platform/graphics/Types.h"
#include "platform/graphics/Color.h"

namespace Inkora::detail {

// A byte colour as the drawing colour, channel by channel over 255.
inline Platform::Graphics::ColorF ColorOf(Platform::Graphics::Color c) {
  return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f};
}

}  // namespace Inkora::detail
