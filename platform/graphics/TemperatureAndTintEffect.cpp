/*
 * Checks and stores two settings and expresses them as a channel scaling matrix, with no pixel
 * loop of its own.
 */
#include "platform/graphics/TemperatureAndTintEffect.h"

#include "platform/graphics/detail/Checks.h"

namespace Platform::Graphics {

std::shared_ptr<TemperatureAndTintEffect> TemperatureAndTintEffect::Create() {
  return std::shared_ptr<TemperatureAndTintEffect>(new TemperatureAndTintEffect());
}

void TemperatureAndTintEffect::Temperature(float value) { Update(temperature_, detail::Finite(value, "Temperature")); }

void TemperatureAndTintEffect::Tint(float value) { Update(tint_, detail::Finite(value, "Tint")); }

std::optional<ColorMatrix> TemperatureAndTintEffect::AsColorMatrix() const {
  // Temperature 0.5 with tint 0 scales red by 1.1, green by 1 and blue by 0.9.
  return ColorMatrix::Scale(1 + 0.2f * temperature_, 1 - 0.2f * tint_, 1 - 0.2f * temperature_);
}

}  // namespace Platform::Graphics
