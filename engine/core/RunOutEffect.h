#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/EffectDefinition.h"
#include "platform/graphics/EffectId.h"

namespace Inkora {

// Smears input 0 out from the line through "left" and "right": over a band "runlenght" deep on
// one side of the line (or on both), every pixel takes the colour of the line where it crosses
// the pixel's column (vertical runs) or row (horizontal runs); the rest of the picture stays.
// "rundirection": 0 down, 1 right, 2 up, 3 left, 4 up and down, 5 left and right; any other
// value, a line parallel to the run, or a length that is not above 0 leaves the picture as it is.
// Positions and the length are in DIPs. "width" and "height" (the size the brush draws into) are
// kept for the caller: the picture's own rectangle gives its size. Property order and constant
// block order differ: width, rundirection, runlenght, height lie in floats 4, 5, 6, 7.
// The output reaches 450 pixels beyond the picture on the left and right, where a horizontal run
// leaves it.
class RunOutEffect {
 public:
  static constexpr Platform::Graphics::EffectId Id{"03025C5F-C42C-4ECB-8CEE-E91F2E23F6B3"};
  enum Property : std::uint32_t { Left, Right, Width, Height, RunDirection, RunLength };
  static constexpr std::uint32_t ConstantCount = 8;

  static std::shared_ptr<const Platform::Graphics::EffectDefinition> Definition();
};

}  // namespace Inkora
