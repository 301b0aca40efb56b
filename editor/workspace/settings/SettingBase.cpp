/*
 * Provides the parts the setting kinds share: the localized title, the change call back and the
 * named properties. A kind's value setter stores its value and then reaches CallBack, which runs
 * the handler if one is set.
 */
#include "editor/workspace/settings/SettingBase.h"

#include "platform/runtime/TypeBuilder.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor {

SettingBase::SettingBase() = default;
SettingBase::~SettingBase() = default;

SettingBase::Text SettingBase::SettingTitle() const {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(settingTitleKey_);
}

// The handler gets no arguments, so it must know which setting to read. One that sets a value on
// the same setting is entered again, as each value set calls back.
void SettingBase::CallBack() const {
  // A copy: the handler may replace itself.
  if (auto handler = settingValueChangedHandler_) handler();
}

}  // namespace LumivaPro::Editor

// The setting selector tells the kinds apart and reads names and children by name.
PLATFORM_TYPE(LumivaPro::Editor::SettingBase) {
  using LumivaPro::Editor::SettingBase;
  type.Base<Lumiva::BindableBase>();
  type.Property("SettingName", &SettingBase::SettingName, &SettingBase::SettingName);
  type.Property("Children", &SettingBase::Children, &SettingBase::Children);
  type.Property("SettingTitleKey", &SettingBase::SettingTitleKey, &SettingBase::SettingTitleKey);
  type.Property("SettingCollectionOrientation", &SettingBase::SettingCollectionOrientation,
                &SettingBase::SettingCollectionOrientation);
  type.Property("IsEnable", &SettingBase::IsEnable, &SettingBase::IsEnable);
  type.Property("IsVisible", &SettingBase::IsVisible, &SettingBase::IsVisible);
  type.Property("Content", &SettingBase::Content, &SettingBase::Content);
  // No setter is registered, because the title follows from SettingTitleKey.
  type.Property("SettingTitle", &SettingBase::SettingTitle);
}
