/*
 * Holds the object that the settings panel edits and announces each replacement in two steps,
 * first as null and then as the new object.
 */
#include "editor/workspace/panels/SettingsViewModel.h"

#include "editor/document/SpritesModel.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

SettingsViewModel::SettingsViewModel(std::shared_ptr<Editor::SpritesModel> spritesModel)
    : spritesModel_(std::move(spritesModel)) {}

SettingsViewModel::~SettingsViewModel() = default;

void SettingsViewModel::ProvideServices() {
  ServiceRegistrations::Provide<SettingsViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<SettingsViewModel>(provider.GetRequiredService<Editor::SpritesModel>());
  });
}

void SettingsViewModel::CurrentSettings(std::shared_ptr<Platform::Runtime::Object> value) {
  // Setting the same object again shows listeners null and then the object, where a single notice
  // could look like no change. The parameter holds its own reference, so the object outlives this
  // clearing.
  currentSettings_ = nullptr;
  NotifyPropertyChanged("CurrentSettings");
  currentSettings_ = std::move(value);
  NotifyPropertyChanged("CurrentSettings");
}

}  // namespace LumivaPro::Editor

// These names must match the strings in the change notices, since bindings go by name.
PLATFORM_TYPE(LumivaPro::Editor::SettingsViewModel) {
  using M = LumivaPro::Editor::SettingsViewModel;
  type.Base<Lumiva::BindableBase>();
  // What the settings panel's markup binds.
  type.Property("CurrentSettings", &M::CurrentSettings);
  type.Property("IsVisible", &M::IsVisible, &M::IsVisible);
}
