/*
 * Declares a circular easing that overrides only the ease-in function of its base.
 */
#pragma once

#include "platform/ui/animation/EasingFunctionBase.h"

namespace Platform::UI {

// f(t) = 1 − √(1 − t²).
class CircleEase : public EasingFunctionBase {
 protected:
  double EaseInCore(double normalizedTime) const override;
};

}  // namespace Platform::UI
