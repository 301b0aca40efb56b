/*
 * Registers the classes of the header's two lists with the runtime type system, each under its
 * base type, and gives the setting base its SettingName and Children properties by name. Both
 * lists expand here, so a class added there is registered too.
 */
#include "tests/workspace/selectors/SelectorStandIns.h"

#include "platform/runtime/TypeBuilder.h"

#define SELECTOR_STAND_IN_SPRITE(Name) \
  PLATFORM_TYPE(LumivaPro::Editor::Name) { type.Base<LumivaPro::Editor::TransformSpriteBase>(); }
SELECTOR_STAND_IN_SPRITES(SELECTOR_STAND_IN_SPRITE)
#undef SELECTOR_STAND_IN_SPRITE

PLATFORM_TYPE(LumivaPro::Editor::SettingBase) {
  using S = LumivaPro::Editor::SettingBase;
  type.Base<Lumiva::BindableBase>();
  type.Property("SettingName", &S::SettingName, &S::SettingName);
  type.Property("Children", &S::Children, &S::Children);
}
#define SELECTOR_STAND_IN_SETTING(Name) \
  PLATFORM_TYPE(LumivaPro::Editor::Name) { type.Base<LumivaPro::Editor::SettingBase>(); }
SELECTOR_STAND_IN_SETTINGS(SELECTOR_STAND_IN_SETTING)
#undef SELECTOR_STAND_IN_SETTING
