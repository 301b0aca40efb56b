/*
 * Converts the setting kinds to and from their names through the platform's enum reflection, with
 * the registration at the end as the one place here where the names are spelled out.
 */
#include "editor/workspace/SettingTypeEnum.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

std::optional<SettingTypeEnum> ParseSettingTypeEnum(std::string_view name) {
  return Platform::Runtime::ParseEnumMember<SettingTypeEnum>(name);
}

std::string ToString(SettingTypeEnum value) { return Platform::Runtime::EnumMemberName(value); }

}  // namespace LumivaPro::Editor

// Neither conversion above holds a name of its own, so an enumerator added to the header needs a
// row here too. Each text matches its enumerator's spelling, letter case included, so renaming one
// side alone would break that match.
PLATFORM_TYPE(LumivaPro::Editor::SettingTypeEnum) {
  using LumivaPro::Editor::SettingTypeEnum;
  type.Member("None", SettingTypeEnum::None);
  type.Member("Range", SettingTypeEnum::Range);
  type.Member("Content", SettingTypeEnum::Content);
  type.Member("Selector", SettingTypeEnum::Selector);
  type.Member("Toggle", SettingTypeEnum::Toggle);
  type.Member("ContentWidthValue", SettingTypeEnum::ContentWidthValue);
  type.Member("Pattern", SettingTypeEnum::Pattern);
  type.Member("ColorPicker", SettingTypeEnum::ColorPicker);
  type.Member("Simple", SettingTypeEnum::Simple);
  type.Member("SettingBase", SettingTypeEnum::SettingBase);
  type.Member("Hidden", SettingTypeEnum::Hidden);
  type.Member("Text", SettingTypeEnum::Text);
  type.Member("PairSetting", SettingTypeEnum::PairSetting);
  type.Member("Size", SettingTypeEnum::Size);
  type.Member("Coordinate", SettingTypeEnum::Coordinate);
  type.Member("Erase", SettingTypeEnum::Erase);
}
