/*
 * Builds the saturation effect, passes new values through detail::Finite before they are stored,
 * and describes the effect as a colour matrix for the current saturation.
 */
#include "platform/graphics/SaturationEffect.h"

#include "platform/graphics/detail/Checks.h"

namespace Platform::Graphics {

std::shared_ptr<SaturationEffect> SaturationEffect::Create() {
  return std::shared_ptr<SaturationEffect>(new SaturationEffect());
}

void SaturationEffect::Saturation(float value) { Update(saturation_, detail::Finite(value, "Saturation")); }

std::optional<ColorMatrix> SaturationEffect::AsColorMatrix() const {
  return ColorMatrix::Saturation(saturation_);
}

}  // namespace Platform::Graphics
