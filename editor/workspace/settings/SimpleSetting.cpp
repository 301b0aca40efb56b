/*
 * Sets a text setting from a record by way of its own setter, and registers the property under the
 * same name that setter announces.
 */
#include "editor/workspace/settings/SimpleSetting.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

SimpleSetting::SimpleSetting() = default;
SimpleSetting::~SimpleSetting() = default;

void SimpleSetting::Update(const SettingProperty& property) { SimpleValue(property.Value); }

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::SimpleSetting) {
  using LumivaPro::Editor::SimpleSetting;
  type.Base<LumivaPro::Editor::SettingBase>();
  type.Property("SimpleValue", &SimpleSetting::SimpleValue, &SimpleSetting::SimpleValue);
}
