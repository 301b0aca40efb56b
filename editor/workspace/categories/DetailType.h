#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Lumiva::Editor::Categories {

// The kind of a catalogue item, as its "detail_type" names it.
enum class DetailType : std::int32_t {
  None = 0,
  Default = 1,
  Color = 2,
  Gradient = 3,
  ColorPicker = 4,
  Pattern = 5,
  NoneCase = 6,
  GreenGlow = 7,
  VHSExposure = 8,
  DoubleExposure = 9,
  ColorExposure = 10,
  MultyShape = 11,
};

// The member named exactly `name` (letter case counts); nullopt for any other text.
std::optional<DetailType> ParseDetailType(std::string_view name);

}  // namespace Lumiva::Editor::Categories
