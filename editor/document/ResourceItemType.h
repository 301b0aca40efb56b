#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumivaPro::Editor {

// The kinds of catalogue resource a sprite is made from; the sprite configuration names them by
// member name.
enum class ResourceItemType : std::int32_t {
  Canvas = 0,
  Photo = 1,
  Lut = 2,
  Text = 3,
  Magic = 4,
  Mask = 5,
  Polygon = 6,
  Sketch = 7,
  SketchPolygon = 8,
  SketchBackground = 9,
  Sticker = 10,
  Brushes = 11,
  Stretch = 12,
  PixelStretch = 13,
  DoubleExposureBackground = 14,
  DoubleExposureOverlay = 15,
  ColorExposureBackground = 16,
  ColorExposureOverlay = 17,
  StaticPhoto = 18,
  ShapeErase = 19,
  CollageImage = 20,
  Collage = 21,
  GroupSprites = 22,
  MultiSelection = 23,
  CanvasEffect = 24,
  StyleTransfer = 25,
};

// The member named exactly `name` (letter case counts); nullopt for any other text.
std::optional<ResourceItemType> ParseResourceItemType(std::string_view name);
// The member's name; "" for a value that is no member.
std::string ToString(ResourceItemType value);

}  // namespace LumivaPro::Editor
