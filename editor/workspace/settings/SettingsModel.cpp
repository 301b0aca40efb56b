/*
 * Builds a name index over a tree of settings and applies updates to the leaves found through it.
 * The constructor walks the tree once: an item with a children list only leads on to its children,
 * and a leaf is entered under its name. Both forms of UpdateSettings find the setting with
 * operator[], which throws on an unknown name; the bulk form then picks a setter by property and
 * parses the text for it. Nothing here indexes the tree again if it changes later.
 */
#include "editor/workspace/settings/SettingsModel.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "editor/workspace/settings/SelectorSetting.h"
#include "editor/workspace/settings/SliderSetting.h"
#include "editor/workspace/settings/ToggleSetting.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

namespace {

using Platform::Runtime::FormatException;

// A whole number in the invariant form: blanks around, one optional sign, digits only.
std::int32_t ParseSettingWholeNumber(std::string_view text) {
  // std::from_chars takes neither leading blanks nor a plus sign, so both go first: " +12 " gives
  // 12.
  text = Platform::Runtime::Ascii::Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early counts as failure: "12.5" ends at the point after 12. "3000000000" fails as out
  // of range for 32 bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw FormatException("\"" + std::string(text) + "\" is no whole number");
  return value;
}

bool ParseSettingBoolean(std::string_view text) {
  text = Platform::Runtime::Ascii::Trim(text);
  if (Platform::Runtime::Ascii::EqualsIgnoreCase(text, "true")) return true;
  if (Platform::Runtime::Ascii::EqualsIgnoreCase(text, "false")) return false;
  throw FormatException("\"" + std::string(text) + "\" is neither true nor false");
}

template <class Kind>
Kind& SettingOfKind(SettingBase& setting, std::string_view key) {
  auto* kind = dynamic_cast<Kind*>(&setting);
  if (!kind) throw Platform::Runtime::InvalidCastException("the setting \"" + std::string(key) + "\" is of another kind");
  return *kind;
}

}  // namespace

SettingsModel::SettingsModel(const std::vector<Setting>* roots) {
  if (!roots) throw Platform::Runtime::ArgumentNullException("settings");
  for (const auto& item : *roots) Traverse(item);
  settingsSource_ = std::make_shared<Platform::Runtime::ObservableCollection<Setting>>(*roots);
}

void SettingsModel::Traverse(const Setting& item) {
  if (!item) throw Platform::Runtime::ArgumentNullException("settings");
  // Tests the pointer, not the size. An item with a list is left out of the index, so operator[]
  // does not find it and its name may be missing or repeated.
  if (const auto& children = item->Children()) {
    for (const auto& child : *children) Traverse(child);
    return;
  }
  const auto& name = item->SettingName();
  if (!name) throw Platform::Runtime::ArgumentNullException("SettingName");
  if (!index_.emplace(*name, item).second)
    throw Platform::Runtime::ArgumentException("a setting named \"" + *name + "\" is already in the model");
}

const SettingsModel::Setting& SettingsModel::operator[](std::string_view name) const {
  auto found = index_.find(std::string(name));
  if (found == index_.end())
    throw Platform::Runtime::KeyNotFoundException("no setting named \"" + std::string(name) + "\"");
  return found->second;
}

std::vector<SettingsModel::Setting> SettingsModel::SettingsStorage() const {
  std::vector<Setting> all;
  all.reserve(index_.size());
  for (const auto& [name, setting] : index_) all.push_back(setting);
  return all;
}

void SettingsModel::UpdateSettings(const std::vector<SettingProperty>& properties) {
  // Records apply in order and are not undone: if the third throws, the first two stay set.
  for (const auto& property : properties) Apply(property);
}

void SettingsModel::UpdateSettings(std::string_view name, const std::function<void(SettingBase&)>& action) {
  action(*(*this)[name]);
}

void SettingsModel::Apply(const SettingProperty& property) {
  auto key = ToString(property.Name);
  // Looked up before the switch, so an unknown name throws even for a property that is then
  // ignored.
  auto& setting = *(*this)[key];
  const std::string text = property.Value.value_or(std::string());
  switch (property.Property) {
    case SettingPropertyNameEnum::Value:
      // The kind is checked before the text is parsed. A missing value has become empty text,
      // which throws FormatException.
      SettingOfKind<SliderSetting>(setting, key).Value(static_cast<float>(ParseSettingWholeNumber(text)));
      break;
    case SettingPropertyNameEnum::IsChecked:
      SettingOfKind<ToggleSetting>(setting, key).IsChecked(ParseSettingBoolean(text));
      break;
    case SettingPropertyNameEnum::CurrentItem:
      // Tests the optional itself instead of using text, so a missing value gives an empty Value
      // and "" stays a string.
      SettingOfKind<SelectorSetting>(setting, key).CurrentItem(
          property.Value ? Platform::Runtime::Value(*property.Value) : Platform::Runtime::Value());
      break;
    default:
      break;
  }
}

}  // namespace LumivaPro::Editor
