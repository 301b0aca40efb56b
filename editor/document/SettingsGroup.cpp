/*
 * Gives a settings group its name in the user's language while its JSON form carries the resource
 * key for that name.
 */
#include "editor/document/SettingsGroup.h"

#include "platform/runtime/TypeBuilder.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor {

// Looked up on each call and not stored; a key without a resource gives an empty string.
std::string SettingsGroup::DisplayName() const {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(displayNameKey_).value_or(std::string());
}

const Platform::Json::Members<SettingsGroup>& SettingsGroup::JsonMembers() {
  // "DisplayName" in the JSON reads and writes the key, not the translated text. The cast picks
  // the setter among the DisplayName overloads. The table is built once, on first use.
  static const auto members = Platform::Json::Members<SettingsGroup>(Platform::Json::Policy::MemberName)
                                  .Property("DisplayName", &SettingsGroup::DisplayNameKey,
                                            static_cast<void (SettingsGroup::*)(std::string)>(&SettingsGroup::DisplayName))
                                  .Field("GroupKey", &SettingsGroup::GroupKey)
                                  .Field("Tag", &SettingsGroup::Tag);
  return members;
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::SettingsGroup) {
  using G = LumivaPro::Editor::SettingsGroup;
  // The group strip shows each group's name.
  type.Property("DisplayName", static_cast<std::string (G::*)() const>(&G::DisplayName));
  type.Field("GroupKey", &G::GroupKey);
}
