#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Turns the hue of input 0 by an angle in degrees, with the filter-effects hue matrix.
class HueRotationEffect final : public Effect {
 public:
  static std::shared_ptr<HueRotationEffect> Create();

  float Angle() const { return angle_; }
  void Angle(float degrees);

 protected:
  bool IsNeutral() const override;
  std::optional<ColorMatrix> AsColorMatrix() const override;

 private:
  HueRotationEffect() : Effect(1) {}
  float angle_ = 0;
};

}  // namespace Platform::Graphics
