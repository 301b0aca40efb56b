#pragma once

#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

enum class EasingMode { EaseOut = 0, EaseIn = 1, EaseInOut = 2 };

// Shapes an animation's progress. A subclass gives the ease-in curve f(t) with f(0) = 0 and
// f(1) = 1; the mode mirrors it: EaseOut 1 − f(1 − t), EaseInOut f(2t)/2 below t = 0.5, else
// (1 − f(2 − 2t))/2 + 0.5.
class EasingFunctionBase : public DependencyObject {
 public:
  UI::EasingMode EasingMode() const noexcept { return mode_; }
  void EasingMode(UI::EasingMode value) { mode_ = value; }

  // `normalizedTime` in 0…1.
  double Ease(double normalizedTime) const;

 protected:
  EasingFunctionBase() = default;
  virtual double EaseInCore(double normalizedTime) const = 0;

 private:
  UI::EasingMode mode_ = UI::EasingMode::EaseOut;
};

}  // namespace Platform::UI
