#pragma once

#include <memory>

#include "editor/document/SettingsGroup.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::Editor {

class SpriteViewModelBase;

// The strip of settings groups the current sprite offers, and the chosen one. Choosing a group
// announces it on the bus ("SettingsGroupChangedEvent"), which opens the settings panel.
// User-interface thread only.
class SettingsGroupViewModel : public Lumiva::ViewModelBase {
 public:
  using Group = std::shared_ptr<SettingsGroup>;
  using Groups = Platform::Runtime::ObservableCollection<Group>;
  using Sprite = std::shared_ptr<SpriteViewModelBase>;

  static constexpr const char* SettingsGroupChangedEvent = "SettingsGroupChangedEvent";

  explicit SettingsGroupViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~SettingsGroupViewModel() override;

  // Supplies the locator's scoped row "SettingsGroupViewModel".
  static void ProvideServices();

  const Group& CurrentSettingsGroup() const { return currentSettingsGroup_; }
  // A group is handed to the current sprite and published every time, the chosen one again
  // included, so picking it reopens the panel. None only clears the choice. Without a current
  // sprite a group fails with an invalid-operation error and nothing changes.
  void CurrentSettingsGroup(Group value);
  // Clears the choice with its notice and publishes nothing: the editor's tool change.
  void ClearCurrentSettingsGroup();

  const Sprite& CurrentSprite() const { return currentSprite_; }
  // Reloads the groups from the sprite configuration: a settings-based sprite gets only those
  // tagged with its resource name; none gets an empty list. The choice is kept.
  void CurrentSprite(Sprite value);
  const std::shared_ptr<Groups>& CurrentSettingsGroups() const { return currentSettingsGroups_; }
  bool IsVisible() const { return isVisible_; }
  void IsVisible(bool value) { SetProperty(isVisible_, value, "IsVisible"); }

 private:
  Group currentSettingsGroup_;
  Sprite currentSprite_;
  std::shared_ptr<Groups> currentSettingsGroups_ = std::make_shared<Groups>();
  bool isVisible_ = false;
};

}  // namespace LumivaPro::Editor
