#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/EffectDefinition.h"
#include "platform/graphics/EffectId.h"

namespace Inkora {

// Stretches input 0 radially inside a circle: a pixel at distance r from "center" (r < "radius")
// shows the picture at distance radius × (r / radius)^e along the same ray. e is "depth" in the
// middle of the sector from "angle1" to "angle2" (degrees, clockwise from the x axis; equal
// angles mean all round) and eases to 1 at the sector's edges, so nothing tears there. Depth 1
// is the identity, above 1 the middle swells outwards, below 1 it is pulled in; a depth that is
// not above 0 leaves the picture as it is. Positions and the radius are in DIPs.
// The output reaches 450 pixels beyond the picture on the left and right, where a swelling
// pushes the picture out.
class RadialStretchEffect {
 public:
  static constexpr Platform::Graphics::EffectId Id{"28E94EE4-099E-401B-8167-F209379759FF"};
  enum Property : std::uint32_t { Center, Radius, Angle1, Angle2, Depth };
  static constexpr std::uint32_t ConstantCount = 6;

  static std::shared_ptr<const Platform::Graphics::EffectDefinition> Definition();
};

}  // namespace Inkora
