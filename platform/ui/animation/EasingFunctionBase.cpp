/*
 * Maps an animation's linear progress to eased progress by using one ease-in curve directly,
 * mirrored, or as two scaled halves.
 */
#include "platform/ui/animation/EasingFunctionBase.h"

#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

double EasingFunctionBase::Ease(double t) const {
  switch (mode_) {
    case UI::EasingMode::EaseIn:
      return EaseInCore(t);
    case UI::EasingMode::EaseOut:
      return 1 - EaseInCore(1 - t);
    case UI::EasingMode::EaseInOut:
      // With f(t) = t², t = 0.25 gives f(0.5)/2 = 0.125 and t = 0.75 gives (1 − f(0.5))/2 + 0.5 =
      // 0.875.
      return t < 0.5 ? EaseInCore(2 * t) / 2 : (1 - EaseInCore(2 - 2 * t)) / 2 + 0.5;
  }
  return t;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::EasingMode) {
  using Platform::UI::EasingMode;
  type.Member("EaseOut", EasingMode::EaseOut);
  type.Member("EaseIn", EasingMode::EaseIn);
  type.Member("EaseInOut", EasingMode::EaseInOut);
}

PLATFORM_TYPE(Platform::UI::EasingFunctionBase) {
  using Platform::UI::EasingFunctionBase;
  type.Base<Platform::UI::DependencyObject>();
  type.Property("EasingMode", &EasingFunctionBase::EasingMode, &EasingFunctionBase::EasingMode);
}
