#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// White balance as channel gains on straight values: red × (1 + 0.2 t), blue × (1 − 0.2 t) for
// the temperature t (warmer above 0) and green × (1 − 0.2 k) for the tint k (towards magenta
// above 0). Both 0 leave the input unchanged; values past the documented −1…1 extrapolate.
class TemperatureAndTintEffect final : public Effect {
 public:
  static std::shared_ptr<TemperatureAndTintEffect> Create();

  float Temperature() const { return temperature_; }
  void Temperature(float value);
  float Tint() const { return tint_; }
  void Tint(float value);

 protected:
  bool IsNeutral() const override { return temperature_ == 0 && tint_ == 0; }
  std::optional<ColorMatrix> AsColorMatrix() const override;

 private:
  TemperatureAndTintEffect() : Effect(1) {}
  float temperature_ = 0;
  float tint_ = 0;
};

}  // namespace Platform::Graphics
