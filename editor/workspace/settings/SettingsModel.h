#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/workspace/settings/SettingBase.h"
#include "editor/workspace/settings/SettingProperty.h"
#include "platform/runtime/ObservableCollection.h"

namespace LumivaPro::Editor {

// An index of a settings tree's leaves by their exact names, with bulk updates. The items stay
// shared with whoever built them, callbacks included. User-interface thread only.
class SettingsModel {
 public:
  using Setting = std::shared_ptr<SettingBase>;
  using Roots = std::shared_ptr<Platform::Runtime::ObservableCollection<Setting>>;

  // Null roots fail with an argument-null error; a leaf without a name, or a second leaf with a
  // name already taken, fails the construction whole.
  explicit SettingsModel(const std::vector<Setting>* roots);
  explicit SettingsModel(const std::vector<Setting>& roots) : SettingsModel(&roots) {}

  // The leaf named exactly `name`; a missing name fails with a not-found error.
  const Setting& operator[](std::string_view name) const;
  const Roots& SettingsSource() const { return settingsSource_; }
  // The indexed leaves, in no particular order.
  std::vector<Setting> SettingsStorage() const;

  // Applies the records in order. The first that fails throws: the records before it stay
  // applied, the ones after it are not tried.
  void UpdateSettings(const std::vector<SettingProperty>& properties);
  void UpdateSettings(std::string_view name, const std::function<void(SettingBase&)>& action);

 private:
  void Traverse(const Setting& item);
  void Apply(const SettingProperty& property);

  std::unordered_map<std::string, Setting> index_;
  Roots settingsSource_;
};

}  // namespace LumivaPro::Editor
