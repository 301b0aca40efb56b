#pragma once

#include <memory>

#include "platform/ui/controls/ButtonBase.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "start/preferences/ApplicationSettingsViewModel.h"

namespace LumivaPro::Views {

// The preferences overlay: the menu of panels beside the selected panel (its template chosen by
// the panel's class), and a close button.
class ApplicationSettingsView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::ApplicationSettingsViewModel;

  static std::shared_ptr<ApplicationSettingsView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  // The menu's selection and the view model's SelectedModel follow each other.
  void ShowSelection();

  std::shared_ptr<Platform::UI::ButtonBase> close_;
  std::shared_ptr<Platform::UI::ListView> menu_;
  std::weak_ptr<ViewModel_t> watched_;
  Platform::Runtime::EventToken closeToken_{}, selectionToken_{}, modelToken_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
