/*
 * Publishes the eraser's three float values to the runtime's type system, under the names their
 * setters use in change notices.
 */
#include "editor/workspace/settings/EraseSetting.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

EraseSetting::EraseSetting() = default;
EraseSetting::~EraseSetting() = default;

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::EraseSetting) {
  using LumivaPro::Editor::EraseSetting;
  type.Base<LumivaPro::Editor::SettingBase>();
  // The getter comes first, then the setter; both are overloads of one name.
  type.Property("SizeValue", &EraseSetting::SizeValue, &EraseSetting::SizeValue);
  type.Property("OpacityValue", &EraseSetting::OpacityValue, &EraseSetting::OpacityValue);
  type.Property("HardnessValue", &EraseSetting::HardnessValue, &EraseSetting::HardnessValue);
}
