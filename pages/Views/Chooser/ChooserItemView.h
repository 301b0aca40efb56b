#pragma once

#include <memory>

#include "platform/ui/core/UserControl.h"
#include "start/chooser/ChooserItemViewModel.h"

namespace LumivaPro::Views {

// The chooser's page area: the view of the shown page, chosen by the page's kind.
class ChooserItemView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::ChooserItemViewModel;

  static std::shared_ptr<ChooserItemView> Create();

  std::shared_ptr<ViewModel_t> Chooser() const;
  void Chooser(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ChooserProperty();

 protected:
  // An unloaded page area lets its page's lists go.
  void OnLoadedStateChanged(bool loaded) override;
};

}  // namespace LumivaPro::Views
