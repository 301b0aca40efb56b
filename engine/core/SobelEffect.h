#pragma once

#include <memory>

#include "platform/graphics/EffectDefinition.h"
#include "platform/graphics/EffectId.h"

namespace Inkora {

// The edge map of input 0: opaque grey, the brighter the stronger the change of luminance around
// a pixel. Transparent parts count as black, so a cut-out's outline is an edge; beyond the
// picture its border pixels repeat, so the frame is not. No properties; the output covers the
// input.
class SobelEffect {
 public:
  static constexpr Platform::Graphics::EffectId Id{"B7D80ADE-0DA6-4B3C-95D7-A6775B9AD2D1"};

  static std::shared_ptr<const Platform::Graphics::EffectDefinition> Definition();
};

}  // namespace Inkora
