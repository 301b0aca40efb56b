/*
 * Declares a user control that keeps its view model in a dependency property, holds its two
 * buttons as members and follows the loaded state through an override.
 */
#pragma once

#include <memory>

#include "platform/ui/controls/ButtonBase.h"
#include "platform/ui/core/UserControl.h"
#include "start/preferences/UserSettingsViewModel.h"

namespace LumivaPro::Views::AppSettingsExplorers {

// The profile panel: the signed-in user's fields, Save (off while a save runs) and Cancel.
class UserSettingsView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::AppSettingsExplorers::UserSettingsViewModel;

  static std::shared_ptr<UserSettingsView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  std::shared_ptr<Platform::UI::ButtonBase> save_;
  std::shared_ptr<Platform::UI::ButtonBase> cancel_;
  // Each token identifies one added handler, which the event needs in order to remove exactly that
  // one later.
  Platform::Runtime::EventToken saveToken_{}, cancelToken_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views::AppSettingsExplorers
