/*
 * Registers ColorPickerSetting with the runtime's type builder, so that its flag and its two
 * gradient brushes can be read and set by name.
 */
#include "editor/workspace/settings/ColorPickerSetting.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

ColorPickerSetting::ColorPickerSetting() = default;
ColorPickerSetting::~ColorPickerSetting() = default;

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ColorPickerSetting) {
  using LumivaPro::Editor::ColorPickerSetting;
  type.Base<LumivaPro::Editor::SettingBase>();
  // Each name matches the text the setter passes in its change notice; change both together.
  type.Property("IsColor", &ColorPickerSetting::IsColor, &ColorPickerSetting::IsColor);
  type.Property("FirstGradientStop", &ColorPickerSetting::FirstGradientStop, &ColorPickerSetting::FirstGradientStop);
  type.Property("SecondGradientStop", &ColorPickerSetting::SecondGradientStop, &ColorPickerSetting::SecondGradientStop);
}
