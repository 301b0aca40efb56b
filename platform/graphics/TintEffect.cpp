/*
 * Checks a colour's channels before storing it and offers it as a channel scaling matrix, alpha
 * included, with no pixel loop of its own.
 */
#include "platform/graphics/TintEffect.h"

#include "platform/graphics/detail/Checks.h"

namespace Platform::Graphics {

std::shared_ptr<TintEffect> TintEffect::Create() { return std::shared_ptr<TintEffect>(new TintEffect()); }

void TintEffect::Color(const ColorF& value) {
  detail::FiniteColor(value, "A tint channel");
  Update(color_, value);
}

std::optional<ColorMatrix> TintEffect::AsColorMatrix() const {
  return ColorMatrix::Scale(color_.r, color_.g, color_.b, color_.a);
}

}  // namespace Platform::Graphics
