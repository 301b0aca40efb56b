#pragma once

#include <memory>
#include <string>

#include "platform/runtime/ObservableCollection.h"
#include "start/preferences/AppAboutModel.h"
#include "start/preferences/AppSettingsViewModel.h"

namespace Lumiva::ViewModels::AppSettingsExplorers {

// The About panel: the application's version line and the links to the maker's site, whose names
// are taken in the culture current when the panel is made.
class AppAboutViewModel : public AppSettingsViewModel {
 public:
  using LinkList = Platform::Runtime::ObservableCollection<std::shared_ptr<Models::ApplicationSettings::AppAboutModel>>;

  AppAboutViewModel();

  const std::shared_ptr<LinkList>& LinkCollection() const { return linkCollection_; }
  void LinkCollection(std::shared_ptr<LinkList> value) { SetProperty(linkCollection_, std::move(value), "LinkCollection"); }
  // "Application ver: 9.4.0.0": the text of "app_ver", a blank and the package's version.
  std::string AppVersion() const;

 private:
  std::shared_ptr<LinkList> linkCollection_;
};

}  // namespace Lumiva::ViewModels::AppSettingsExplorers
