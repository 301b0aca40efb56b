#pragma once

#include <optional>
#include <string>
#include <utility>

#include "editor/workspace/SettingNameEnum.h"
#include "editor/workspace/settings/SettingPropertyNameEnum.h"

namespace LumivaPro::Editor {

// One update of a setting item in a bulk list: which item (by its name's member), which property,
// and the new value as text. NeedUpdateSetting travels with the record; nothing here reads it.
struct SettingProperty {
  SettingProperty() = default;
  SettingProperty(SettingNameEnum name, SettingPropertyNameEnum property, std::optional<std::string> value,
                  bool needUpdateSetting)
      : Property(property), Name(name), Value(std::move(value)), NeedUpdateSetting(needUpdateSetting) {}

  SettingPropertyNameEnum Property = SettingPropertyNameEnum::None;
  SettingNameEnum Name = SettingNameEnum::None;
  std::optional<std::string> Value;
  bool NeedUpdateSetting = false;
};

}  // namespace LumivaPro::Editor
