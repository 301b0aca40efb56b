#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Moves input 0 towards grey (0) or away from it (above 1) with the filter-effects saturation
// matrix; 1 leaves it unchanged. Values past the documented 0…1 extrapolate.
class SaturationEffect final : public Effect {
 public:
  static std::shared_ptr<SaturationEffect> Create();

  float Saturation() const { return saturation_; }
  void Saturation(float value);

 protected:
  bool IsNeutral() const override { return saturation_ == 1; }
  std::optional<ColorMatrix> AsColorMatrix() const override;

 private:
  SaturationEffect() : Effect(1) {}
  float saturation_ = 0.5f;
};

}  // namespace Platform::Graphics
