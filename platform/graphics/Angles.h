#pragma once

#include <numbers>

namespace Platform::Graphics {

// An angle in degrees times this is the angle in radians.
inline constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

}  // namespace Platform::Graphics
