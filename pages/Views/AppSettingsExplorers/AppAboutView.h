#pragma once

#include <memory>

#include "platform/ui/core/UserControl.h"
#include "start/preferences/AppAboutViewModel.h"

namespace LumivaPro::Views::AppSettingsExplorers {

// The About panel: the version line and the links to the maker's site, each opened in the browser.
class AppAboutView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::AppSettingsExplorers::AppAboutViewModel;

  static std::shared_ptr<AppAboutView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();
};

}  // namespace LumivaPro::Views::AppSettingsExplorers
