/*
 * Keeps the current sprite, the settings groups it offers and the chosen group in step. Setting a
 * sprite rebuilds the list; choosing a group stores it, passes it to the sprite and then announces
 * it on the bus. A sprite must therefore be set before a group can be chosen.
 */
#include "editor/workspace/panels/SettingsGroupViewModel.h"

#include "editor/document/ResourceContext.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesConfiguration.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

SettingsGroupViewModel::SettingsGroupViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)) {}

SettingsGroupViewModel::~SettingsGroupViewModel() = default;

void SettingsGroupViewModel::ProvideServices() {
  ServiceRegistrations::Provide<SettingsGroupViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<SettingsGroupViewModel>(
        provider.GetRequiredService<Lumiva::Services::ICommonServices>());
  });
}

void SettingsGroupViewModel::CurrentSettingsGroup(Group value) {
  if (!value) {
    ClearCurrentSettingsGroup();
    return;
  }
  // Checked before the first write, so a throw leaves the earlier choice in place.
  if (!currentSprite_)
    throw Platform::Runtime::InvalidOperationException("A settings group was chosen while no sprite is current");
  SetProperty(currentSettingsGroup_, value, "CurrentSettingsGroup");
  // The sprite gets the group before the message goes out, so a receiver that asks the sprite
  // finds the new choice.
  currentSprite_->CurrentSettingsGroup(value);
  auto self = std::static_pointer_cast<SettingsGroupViewModel>(shared_from_this());
  MessageService()->Send<SettingsGroupViewModel, SettingsGroup>(self, SettingsGroupChangedEvent, value);
}

void SettingsGroupViewModel::ClearCurrentSettingsGroup() {
  // Only this strip's choice is emptied; the sprite is not told and keeps the group it was given.
  SetProperty(currentSettingsGroup_, Group(), "CurrentSettingsGroup");
}

void SettingsGroupViewModel::CurrentSprite(Sprite value) {
  // Passing through null makes bindings see a change even when the same sprite is set again. The
  // parameter is its own copy of the pointer, so clearing the member does not lose it.
  currentSprite_ = nullptr;
  NotifyPropertyChanged("CurrentSprite");
  currentSprite_ = std::move(value);
  NotifyPropertyChanged("CurrentSprite");
  // The new list is filled before it replaces the old one, so one notice covers it all. Listeners
  // to the sprite's notices above still see the previous groups.
  auto groups = std::make_shared<Groups>();
  if (currentSprite_ && currentSprite_->ResourceContext()) {
    const auto kind = currentSprite_->ResourceContext()->ResourceItemType;
    const auto list = currentSprite_->IsSettingsBasedResource()
                          ? SpritesConfiguration::GetSettingsGroups(kind, currentSprite_->SelectedResourceName())
                          : SpritesConfiguration::GetSettingsGroups(kind);
    for (const auto& group : list) groups->Add(group);
  }
  currentSettingsGroups_ = std::move(groups);
  NotifyPropertyChanged("CurrentSettingsGroups");
}

}  // namespace LumivaPro::Editor

// The names must stay equal to the strings used in the change notices, or bound markup would miss
// the updates.
PLATFORM_TYPE(LumivaPro::Editor::SettingsGroupViewModel) {
  using M = LumivaPro::Editor::SettingsGroupViewModel;
  type.Base<Lumiva::ViewModelBase>();
  // What the group strip's markup binds.
  type.Property("CurrentSprite", &M::CurrentSprite);
  type.Property("CurrentSettingsGroups", &M::CurrentSettingsGroups);
  type.Property("IsVisible", &M::IsVisible, &M::IsVisible);
}
