#pragma once

#include <cstdint>

namespace LumivaPro::Editor {

// Which property of a setting item a bulk update targets. Only Value, IsChecked and CurrentItem
// are acted on; the rest are carried for the senders' sake.
enum class SettingPropertyNameEnum : std::int32_t {
  None = 0,
  Value = 1,
  ButtonValue = 2,
  ButtonState = 3,
  IsChecked = 4,
  IsEnabled = 5,
  ItemVisiblity = 6,
  ColorValue = 7,
  GroupVisibility = 8,
  MinValue = 9,
  MaxValue = 10,
  SubGroupVisibility = 11,
  Content = 12,
  Title = 13,
  CurrentItem = 14,
  EffectTextureURL = 15,
  Pair = 16,
  StretchMode = 17,
  Font = 18,
};

}  // namespace LumivaPro::Editor
