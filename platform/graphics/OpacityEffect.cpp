/*
 * Creates the effect and limits the stored opacity to 0…1.
 */
#include "platform/graphics/OpacityEffect.h"

#include <algorithm>

#include "platform/graphics/detail/Checks.h"

namespace Platform::Graphics {

std::shared_ptr<OpacityEffect> OpacityEffect::Create() { return std::shared_ptr<OpacityEffect>(new OpacityEffect()); }

void OpacityEffect::Opacity(float value) {
  // The finite check comes first, since clamping would quietly turn infinity into 1.
  Update(opacity_, std::clamp(detail::Finite(value, "Opacity"), 0.0f, 1.0f));
}

}  // namespace Platform::Graphics
