#pragma once

#include <memory>

#include "platform/graphics/EffectDefinition.h"
#include "platform/graphics/EffectId.h"

namespace Inkora {

// Recolours input 0 ("Source") through the colour lookup table of input 1 ("SourceTwo"): a
// 64 × 4096 image of 64 tiles of 64 × 64 stacked vertically, the entry for the grid colour
// (r, g, b), each 0…63, at x = r, y = 64 b + g of the table's rectangle. Grid point i stands for
// the channel value i × 255 / 63, so a table holding exactly those values changes nothing.
// No properties. The output covers input 0; the table does not widen it.
class LutEffect {
 public:
  static constexpr Platform::Graphics::EffectId Id{"658A020E-FBA7-41BA-A8B6-B382B2CDCB89"};
  static constexpr int GridSize = 64;
  static constexpr int TableWidth = GridSize, TableHeight = GridSize * GridSize;

  static std::shared_ptr<const Platform::Graphics::EffectDefinition> Definition();
};

}  // namespace Inkora
