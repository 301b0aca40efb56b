#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/animation/EasingFunctionBase.h"
#include "platform/ui/animation/Timeline.h"

namespace Platform::UI {

// Animates a property of type double from From to To (or From + By). Without From it starts at
// the value the property shows when the storyboard begins; without To and By it ends at the value
// below the animation.
class DoubleAnimation : public Timeline {
 public:
  DoubleAnimation();

  std::optional<double> From() const noexcept { return from_; }
  void From(std::optional<double> value) { from_ = value; }
  std::optional<double> To() const noexcept { return to_; }
  void To(std::optional<double> value) { to_ = value; }
  std::optional<double> By() const noexcept { return by_; }
  void By(std::optional<double> value) { by_ = value; }
  std::shared_ptr<EasingFunctionBase> EasingFunction() const { return easing_; }
  void EasingFunction(std::shared_ptr<EasingFunctionBase> value) { easing_ = std::move(value); }

  // Identifies this animation's values in the animation layer.
  std::uint64_t AnimationOwner() const noexcept { return owner_; }
  // Fixes the run's start and end from the target's current values.
  void Prepare(const DependencyObject& target, const DependencyProperty& property);
  // The value `position` into the run.
  double ValueAt(const Position& position) const;

 private:
  std::optional<double> from_;
  std::optional<double> to_;
  std::optional<double> by_;
  std::shared_ptr<EasingFunctionBase> easing_;
  std::uint64_t owner_;
  double start_ = 0;
  double end_ = 0;
};

}  // namespace Platform::UI
