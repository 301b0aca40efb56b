#pragma once

#include <cmath>
#include <string>

#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics::detail {

// Effect properties refuse values that would turn every pixel into noise.
inline float Finite(float value, const char* what) {
  if (!std::isfinite(value)) {
    throw GraphicsException(ErrorCode::InvalidArgument, std::string(what) + " must be finite");
  }
  return value;
}

}  // namespace Platform::Graphics::detail
