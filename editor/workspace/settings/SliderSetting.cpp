/*
 * Registers the slider's value and bounds as properties, under the names their setters announce on
 * a change; the accessors themselves are inline in the header.
 */
#include "editor/workspace/settings/SliderSetting.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

SliderSetting::SliderSetting() = default;
SliderSetting::~SliderSetting() = default;

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::SliderSetting) {
  using LumivaPro::Editor::SliderSetting;
  type.Base<LumivaPro::Editor::SettingBase>();
  type.Property("Value", &SliderSetting::Value, &SliderSetting::Value);
  type.Property("MinValue", &SliderSetting::MinValue, &SliderSetting::MinValue);
  type.Property("MaxValue", &SliderSetting::MaxValue, &SliderSetting::MaxValue);
}
