/*
 * Creates the effect; its header supplies the grey conversion as a colour matrix.
 */
#include "platform/graphics/GrayscaleEffect.h"

namespace Platform::Graphics {

std::shared_ptr<GrayscaleEffect> GrayscaleEffect::Create() {
  return std::shared_ptr<GrayscaleEffect>(new GrayscaleEffect());
}

}  // namespace Platform::Graphics
