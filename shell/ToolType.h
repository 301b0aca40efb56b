#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumivaPro::Editor {

// The editor's tool identifiers; a sprite keeps one as its kind of tool. Member names are
// registered for reflection and read back exactly.
enum class ToolType : std::int32_t {
  None = 0,
  Canvas = 1,
  AddPhoto = 2,
  AddText = 3,
  Sticker = 4,
  ShapeMask = 5,
  LensFlare = 6,
  Mask = 7,
  Magic = 8,
  TinyPlanet = 9,
  Brushes = 10,
  AdjustBrush = 11,
  Runout = 12,
  Polygon = 13,
  Effect = 14,
  Clipart = 15,
  TextArt = 16,
  Sketch = 17,
  DoubleExposure = 18,
  ColorExposure = 19,
  Eraser = 20,
  PersonCutOut = 21,
  Draw = 22,
  Lasso = 23,
  CanvasEffect = 24,
  StyleTransfer = 25,
  SelectionShape = 26,
  Template = 27,
  WindowSprite = 28,
  StaticPhoto = 29,
  GroupSprites = 30,
  MultiSelection = 31,
  CollageGrid = 32,
  CollageTemplate = 33,
};

// The member named exactly `name` (letter case counts); nullopt for any other text.
std::optional<ToolType> ParseToolType(std::string_view name);
// The member's name; "" for a value that is no member.
std::string ToString(ToolType value);

}  // namespace LumivaPro::Editor
