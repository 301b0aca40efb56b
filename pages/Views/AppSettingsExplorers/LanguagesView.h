#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "start/preferences/LanguagesViewModel.h"

namespace LumivaPro::Views::AppSettingsExplorers {

// The language panel: the languages by name, the current one selected. A click asks through the
// view model; a choice not confirmed leaves the current language's entry selected.
class LanguagesView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::AppSettingsExplorers::LanguagesViewModel;

  static std::shared_ptr<LanguagesView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  const std::shared_ptr<Platform::UI::ListView>& LanguagesList() const noexcept { return list_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void Fill();
  void SelectCurrent();
  Platform::Threading::FireAndForget LanguagesList_ItemClick(std::string name);

  std::shared_ptr<Platform::UI::ListView> list_;
  Platform::Runtime::EventToken clickToken_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views::AppSettingsExplorers
