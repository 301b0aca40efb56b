/*
 * Stores a hue angle in degrees and expresses the rotation as a colour matrix built on request.
 */
#include "platform/graphics/HueRotationEffect.h"

#include <cmath>

#include "platform/graphics/detail/Checks.h"

namespace Platform::Graphics {

std::shared_ptr<HueRotationEffect> HueRotationEffect::Create() {
  return std::shared_ptr<HueRotationEffect>(new HueRotationEffect());
}

void HueRotationEffect::Angle(float degrees) { Update(angle_, detail::Finite(degrees, "The hue angle")); }

// Whole turns count as neutral too, in either direction: 0, 360 and −720 all leave no remainder.
bool HueRotationEffect::IsNeutral() const { return std::fmod(angle_, 360.0f) == 0; }

std::optional<ColorMatrix> HueRotationEffect::AsColorMatrix() const {
  return ColorMatrix::HueRotation(angle_);
}

}  // namespace Platform::Graphics
