/*
 * Builds the preferences menu and registers its properties for access by name. The constructor
 * pairs each title, looked up in the current culture, with a newly made panel, so all three panels
 * exist before the overlay is first shown, and then selects one entry. Later changes to the menu,
 * the selection or the visibility go through SetProperty in the setters.
 */
#include "start/preferences/ApplicationSettingsViewModel.h"

#include "platform/runtime/TypeBuilder.h"
#include "start/preferences/AppAboutViewModel.h"
#include "start/preferences/LanguagesViewModel.h"
#include "start/preferences/PreferenceTexts.h"
#include "start/preferences/UserSettingsViewModel.h"

namespace Lumiva::ViewModels {

using Models::ApplicationSettings::SettingModel;

ApplicationSettingsViewModel::ApplicationSettingsViewModel(std::shared_ptr<Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)), menuCollection_(std::make_shared<MenuList>()) {
  menuCollection_->Add(std::make_shared<SettingModel>(PreferenceText("gen_language", "Language"),
                                                      std::make_shared<AppSettingsExplorers::LanguagesViewModel>()));
  menuCollection_->Add(std::make_shared<SettingModel>(PreferenceText("pref_about", "About"),
                                                      std::make_shared<AppSettingsExplorers::AppAboutViewModel>()));
  menuCollection_->Add(std::make_shared<SettingModel>(PreferenceText("profile_setting_edit_profile", "Edit Profile"),
                                                      std::make_shared<AppSettingsExplorers::UserSettingsViewModel>()));
  // Needs the entries added above: index 0 is the language panel, so a reordered menu would start
  // on another one.
  selectedModel_ = (*menuCollection_)[0];
}

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::ApplicationSettingsViewModel) {
  using M = Lumiva::ViewModels::ApplicationSettingsViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("MenuCollection", &M::MenuCollection, &M::MenuCollection);
  type.Property("SelectedModel", &M::SelectedModel, &M::SelectedModel);
  type.Property("IsSettingControlVisible", &M::IsSettingControlVisible, &M::IsSettingControlVisible);
}
