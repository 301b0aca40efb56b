/*
 * Expresses contrast as a colour matrix, with one gain for the three colour channels and alpha
 * untouched.
 */
#include "platform/graphics/ContrastEffect.h"

#include "platform/graphics/detail/Checks.h"

namespace Platform::Graphics {

std::shared_ptr<ContrastEffect> ContrastEffect::Create() { return std::shared_ptr<ContrastEffect>(new ContrastEffect()); }

void ContrastEffect::Contrast(float value) { Update(contrast_, detail::Finite(value, "Contrast")); }

std::optional<ColorMatrix> ContrastEffect::AsColorMatrix() const {
  const float gain = 1 + contrast_;
  ColorMatrix m = ColorMatrix::Scale(gain, gain, gain);
  // Holds mid-grey still: contrast 1 gives gain 2 and offset -0.5, so 0.5 stays 0.5 and 0.75
  // becomes 1.
  for (int c = 0; c < 3; ++c) m.m[4][c] = 0.5f * (1 - gain);
  return m;
}

}  // namespace Platform::Graphics
