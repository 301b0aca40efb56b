#pragma once

#include <cmath>
#include <string>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics::detail {

// Effect properties refuse values that would turn every pixel into noise.
inline float Finite(float value, const char* what) {
  if (!std::isfinite(value)) {
    throw GraphicsException(ErrorCode::InvalidArgument, std::string(what) + " must be finite");
  }
  return value;
}

// Every channel of a colour property, named `what` when one is not.
inline void FiniteColor(const ColorF& value, const char* what) {
  for (float c : {value.r, value.g, value.b, value.a}) Finite(c, what);
}

}  // namespace Platform::Graphics::detail
