/*
 * Builds the list of site links and composes the version line. The constructor fills the
 * collection in the order written, with SiteUrl turning each site path into an address, while the
 * version line is not stored but put together again at every read. The registration at the end
 * exposes both by name, the version without a setter.
 */
#include "start/preferences/AppAboutViewModel.h"

#include <string>

#include "foundation/LumivaConst.h"
#include "platform/runtime/Package.h"
#include "platform/runtime/TypeBuilder.h"
#include "start/preferences/PreferenceTexts.h"
#include "strings/LocalizedStrings.h"

namespace Lumiva::ViewModels::AppSettingsExplorers {

using Models::ApplicationSettings::AppAboutModel;

AppAboutViewModel::AppAboutViewModel() : linkCollection_(std::make_shared<LinkList>()) {
  auto link = [this](std::string name, std::string_view path) {
    linkCollection_->Add(std::make_shared<AppAboutModel>(std::move(name), Lumiva::LumivaConst::SiteUrl(path)));
  };
  link("Lumiva", "/about");
  link(PreferenceText("pref_about_terms_title", "Terms of Service"), "/terms-of-use");
  link(PreferenceText("pref_about_privacy_title", "Privacy Policy"), "/privacy");
  link("DMCA", "/copyright-dispute-policy");
}

// Without an "app_ver" text the English label is used. All four parts are written, zeros included.
std::string AppAboutViewModel::AppVersion() const {
  auto version = Platform::Runtime::Package::Version();
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("app_ver").value_or("Application ver:") + " " +
         std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." + std::to_string(version.Build) + "." +
         std::to_string(version.Revision);
}

}  // namespace Lumiva::ViewModels::AppSettingsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::AppSettingsExplorers::AppAboutViewModel) {
  using M = Lumiva::ViewModels::AppSettingsExplorers::AppAboutViewModel;
  type.Base<Lumiva::ViewModels::AppSettingsViewModel>();
  type.Property("LinkCollection", &M::LinkCollection, &M::LinkCollection);
  type.Property("AppVersion", &M::AppVersion);
}
