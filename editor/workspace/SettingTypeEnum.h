#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumivaPro::Editor {

// The kinds of item of the tool-settings panel.
enum class SettingTypeEnum : std::int32_t {
  None = 0,
  Range = 1,
  Content = 2,
  Selector = 3,
  Toggle = 4,
  ContentWidthValue = 5,
  Pattern = 6,
  ColorPicker = 7,
  Simple = 8,
  SettingBase = 9,
  Hidden = 10,
  Text = 11,
  PairSetting = 12,
  Size = 13,
  Coordinate = 14,
  Erase = 15,
};

// The member named exactly `name` (letter case counts); nullopt for any other text.
std::optional<SettingTypeEnum> ParseSettingTypeEnum(std::string_view name);
// The member's name; "" for a value that is no member.
std::string ToString(SettingTypeEnum value);

}  // namespace LumivaPro::Editor
