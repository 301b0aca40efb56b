/*
 * Computes an ease-in curve along a quarter circle, slow at first and steepest at the end.
 */
#include "platform/ui/animation/CircleEase.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

double CircleEase::EaseInCore(double t) const {
  // Beyond 1 the root would be taken of a negative number.
  t = std::clamp(t, 0.0, 1.0);
  return 1 - std::sqrt(1 - t * t);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::CircleEase) {
  type.Base<Platform::UI::EasingFunctionBase>();
}
