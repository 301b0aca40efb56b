#pragma once

#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Editor {

// One group of settings that a sprite offers. Read from the sprite configuration by member name.
class SettingsGroup : public Platform::Runtime::Object {
 public:
  // The localized text of the stored key (the English text where the current culture lacks one).
  std::string DisplayName() const;
  // Stores a text key.
  void DisplayName(std::string key) { displayNameKey_ = std::move(key); }
  const std::string& DisplayNameKey() const { return displayNameKey_; }

  std::string GroupKey;
  // The resource name the group belongs to, for settings-based resources.
  std::string Tag;

  static const Platform::Json::Members<SettingsGroup>& JsonMembers();

 private:
  std::string displayNameKey_;
};

}  // namespace LumivaPro::Editor
