/*
 * Registers HiddenSetting under SimpleSetting with no properties of its own, so it offers just the
 * inherited ones.
 */
#include "editor/workspace/settings/HiddenSetting.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

HiddenSetting::HiddenSetting() = default;
HiddenSetting::~HiddenSetting() = default;

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::HiddenSetting) { type.Base<LumivaPro::Editor::SimpleSetting>(); }
