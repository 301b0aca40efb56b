/*
 * Backs a switch that bindings set by name and Action turns on.
 */
#include "editor/workspace/settings/ToggleSetting.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

ToggleSetting::ToggleSetting() = default;
ToggleSetting::~ToggleSetting() = default;

// Sets true rather than inverting, so a second call leaves the switch on.
void ToggleSetting::Action() { IsChecked(true); }

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ToggleSetting) {
  using LumivaPro::Editor::ToggleSetting;
  type.Base<LumivaPro::Editor::SettingBase>();
  type.Property("IsChecked", &ToggleSetting::IsChecked, &ToggleSetting::IsChecked);
  type.Property("GroupName", &ToggleSetting::GroupName, &ToggleSetting::GroupName);
}
