/*
 * Registers an icon-and-title choice for binding by name, under the same names its setters notify,
 * so that a bound control follows later changes of each property.
 */
#include "editor/document/SettingItemHelper.h"

#include "platform/runtime/TypeBuilder.h"

// Bound by the settings panel's alignment buttons and font list.
PLATFORM_TYPE(LumivaPro::Editor::SettingItemHelper) {
  using LumivaPro::Editor::SettingItemHelper;
  type.Base<Lumiva::BindableBase>();
  type.Property("Icon", &SettingItemHelper::Icon, &SettingItemHelper::Icon);
  type.Property("SettingTitleKey", &SettingItemHelper::SettingTitleKey, &SettingItemHelper::SettingTitleKey);
  type.Property("IsFromShop", &SettingItemHelper::IsFromShop, &SettingItemHelper::IsFromShop);
}
