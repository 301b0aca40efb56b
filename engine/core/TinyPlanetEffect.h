#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/EffectDefinition.h"
#include "platform/graphics/EffectId.h"

namespace Inkora {

// Bends input 0, taken as a panorama, into a tiny planet over the same rectangle: the bottom row
// gathers in the middle, the top row lies outermost, the columns go once round. The brush then
// squeezes the rectangle into a height × height square, so the kernel works in coordinates
// normalised to the rectangle and the result does not depend on "height".
// Stored values (what the getters return): "zoom" given / 20, at least 0.1; "blur" given / 100;
// "horizont" (given - 50) / 100; the others unchanged.
class TinyPlanetEffect {
 public:
  static constexpr Platform::Graphics::EffectId Id{"BC833EAE-CD36-4EB7-94E5-CF6545D50ECF"};
  enum Property : std::uint32_t { Height, Zoom, Rotate, Blur, Linear, FromTop, Horizont };
  static constexpr std::uint32_t ConstantCount = 7;

  static std::shared_ptr<const Platform::Graphics::EffectDefinition> Definition();
};

}  // namespace Inkora
