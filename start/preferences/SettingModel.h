/*
 * Ties a menu text to the panel view model it opens. The constructor fills both fields directly,
 * while later changes go through SetProperty under the property's name. The panel is held by
 * shared pointer to the common base, so one entry type serves every panel and keeps its panel
 * alive.
 */
#pragma once

#include <memory>
#include <string>

#include "shell/BindableBase.h"
#include "start/preferences/AppSettingsViewModel.h"

namespace Lumiva::Models::ApplicationSettings {

// One entry of the preferences' menu: its text and the panel it shows.
class SettingModel : public BindableBase {
 public:
  SettingModel(std::string menuName, std::shared_ptr<ViewModels::AppSettingsViewModel> viewModel)
      : menuName_(std::move(menuName)), viewModel_(std::move(viewModel)) {}

  const std::string& MenuName() const { return menuName_; }
  void MenuName(std::string value) { SetProperty(menuName_, std::move(value), "MenuName"); }
  const std::shared_ptr<ViewModels::AppSettingsViewModel>& ViewModel() const { return viewModel_; }
  void ViewModel(std::shared_ptr<ViewModels::AppSettingsViewModel> value) {
    SetProperty(viewModel_, std::move(value), "ViewModel");
  }

 private:
  std::string menuName_;
  std::shared_ptr<ViewModels::AppSettingsViewModel> viewModel_;
};

}  // namespace Lumiva::Models::ApplicationSettings
