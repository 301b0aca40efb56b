#pragma once

#include <memory>

#include "platform/runtime/ObservableCollection.h"
#include "shell/ViewModelBase.h"
#include "start/preferences/SettingModel.h"

namespace Lumiva::ViewModels {

// The preferences overlay of the landing page: the menu of panels (language, about, profile), the
// panel shown and whether the overlay is open. The panels are made once, with the menu, and keep
// their state while the overlay closes and opens again. User-interface thread.
class ApplicationSettingsViewModel : public ViewModelBase {
 public:
  using MenuList = Platform::Runtime::ObservableCollection<std::shared_ptr<Models::ApplicationSettings::SettingModel>>;

  explicit ApplicationSettingsViewModel(std::shared_ptr<Services::ICommonServices> commonServices);

  const std::shared_ptr<MenuList>& MenuCollection() const { return menuCollection_; }
  void MenuCollection(std::shared_ptr<MenuList> value) { SetProperty(menuCollection_, std::move(value), "MenuCollection"); }
  const std::shared_ptr<Models::ApplicationSettings::SettingModel>& SelectedModel() const { return selectedModel_; }
  void SelectedModel(std::shared_ptr<Models::ApplicationSettings::SettingModel> value) {
    SetProperty(selectedModel_, std::move(value), "SelectedModel");
  }
  bool IsSettingControlVisible() const { return isSettingControlVisible_; }
  void IsSettingControlVisible(bool value) { SetProperty(isSettingControlVisible_, value, "IsSettingControlVisible"); }

  // Hides the overlay.
  void Close() { IsSettingControlVisible(false); }

 private:
  std::shared_ptr<MenuList> menuCollection_;
  std::shared_ptr<Models::ApplicationSettings::SettingModel> selectedModel_;
  bool isSettingControlVisible_ = false;
};

}  // namespace Lumiva::ViewModels
