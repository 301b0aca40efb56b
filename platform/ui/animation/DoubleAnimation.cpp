/*
 * Turns a position in a timeline's run into a value between two ends. Prepare fixes both ends for
 * the run and has to come before ValueAt, which only reads them.
 */
#include "platform/ui/animation/DoubleAnimation.h"

#include <algorithm>

#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

DoubleAnimation::DoubleAnimation() : owner_(NewAnimationOwner()) {}

void DoubleAnimation::Prepare(const DependencyObject& target, const DependencyProperty& property) {
  start_ = from_ ? *from_ : target.GetValue<double>(property);
  // To wins over By when both are set. From 10 with By 5 ends at 15.
  if (to_) end_ = *to_;
  else if (by_) end_ = start_ + *by_;
  else end_ = target.GetAnimationBaseValue(property).As<double>();
}

double DoubleAnimation::ValueAt(const Position& position) const {
  // A run of zero length cannot be divided by, so it jumps to its final state: the start when it
  // reverses, otherwise the end.
  double progress = position.simpleDuration == 0 ? (AutoReverse() ? 0.0 : 1.0)
                                                 : std::clamp(position.time / position.simpleDuration, 0.0, 1.0);
  // The ends are written exactly, whatever the easing's rounding.
  if (progress <= 0) return start_;
  if (progress >= 1) return end_;
  if (easing_) progress = easing_->Ease(progress);
  // Only the progress given to the easing is clamped, so an easing that overshoots carries the
  // value past the ends.
  return start_ + (end_ - start_) * progress;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::DoubleAnimation) {
  using Platform::UI::DoubleAnimation;
  type.Base<Platform::UI::Timeline>();
  type.Property("From", &DoubleAnimation::From, &DoubleAnimation::From);
  type.Property("To", &DoubleAnimation::To, &DoubleAnimation::To);
  type.Property("By", &DoubleAnimation::By, &DoubleAnimation::By);
  type.Property("EasingFunction", &DoubleAnimation::EasingFunction, &DoubleAnimation::EasingFunction);
}
