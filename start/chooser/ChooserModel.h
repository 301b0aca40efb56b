#pragma once

#include <memory>
#include <string>

#include "shell/BindableBase.h"
#include "start/chooser/ChooserItemViewModel.h"

namespace Lumiva::ViewModels {

// One entry of the image chooser's menu: its shown text and the page it shows. The entry keeps
// its text key, and the key's English text names it in analytics whatever the shown language.
class ChooserModel : public BindableBase {
 public:
  ChooserModel(std::string key, std::string englishText, std::shared_ptr<ChooserItemViewModel> page);

  const std::string& MenuName() const { return menuName_; }
  void MenuName(std::string value) { SetProperty(menuName_, std::move(value), "MenuName"); }
  const std::string& Key() const { return key_; }
  const std::string& EnglishName() const { return englishName_; }
  const std::shared_ptr<ChooserItemViewModel>& Page() const { return page_; }

 private:
  std::string key_;
  std::string englishName_;
  std::string menuName_;
  std::shared_ptr<ChooserItemViewModel> page_;
};

}  // namespace Lumiva::ViewModels
