/*
 * Registers PairSetting's two texts as named properties on top of those of SettingBase.
 */
#include "editor/workspace/settings/PairSetting.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

PairSetting::PairSetting() = default;
PairSetting::~PairSetting() = default;

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PairSetting) {
  using LumivaPro::Editor::PairSetting;
  type.Base<LumivaPro::Editor::SettingBase>();
  // The underscore is part of the registered name, as it is in the setter's notice.
  type.Property("Value_1", &PairSetting::Value_1, &PairSetting::Value_1);
  type.Property("Value_2", &PairSetting::Value_2, &PairSetting::Value_2);
}
