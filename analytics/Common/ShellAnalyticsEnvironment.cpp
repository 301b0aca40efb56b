/*
 * Answers questions about the app, its user and locale by forwarding them to the shell model. The
 * getters go through Model() when called, so a model that is replaced later shows in the next
 * answer. The class adds no fields of its own, which lets one shared instance serve every caller.
 */
#include "analytics/Common/ShellAnalyticsEnvironment.h"

#include "shell/AppModel.h"

namespace LumivaPro::Analytics::Common {

namespace {

std::shared_ptr<AppModel::AppModel> Model() { return AppModel::AppModel::CurrentModel(); }

}  // namespace

std::shared_ptr<IAnalyticsEnvironment> ShellAnalyticsEnvironment::Instance() {
  // Built on first use, and only once even when several threads arrive together.
  static const auto instance = std::make_shared<ShellAnalyticsEnvironment>();
  return instance;
}

Platform::Runtime::PlatformKind ShellAnalyticsEnvironment::AppPlatform() const {
  return Model()->Info()->AppPlatform();
}

std::optional<std::string> ShellAnalyticsEnvironment::AdvertisingId() const {
  // The result is dropped: the call makes a missing model fail here too instead of passing for "no
  // id".
  Model();
  return std::nullopt;
}

std::optional<std::string> ShellAnalyticsEnvironment::UserId() const {
  auto model = Model();
  Platform::Runtime::Value value;
  // A missing entry means there is no user id, which is not an error.
  if (!model->OtherInfos().TryGetValue("user_Id", value)) return std::nullopt;
  return value.As<std::string>();
}

std::optional<std::string> ShellAnalyticsEnvironment::DeviceId() const {
  return Model()->Info()->AppInstanceId();
}

std::string ShellAnalyticsEnvironment::CountryCode() const {
  return Model()->CurrentRegionInfo().TwoLetterISORegionName();
}

std::string ShellAnalyticsEnvironment::LanguageCode() const {
  return Model()->CurrentCultureInfo().TwoLetterISOLanguageName();
}

std::string ShellAnalyticsEnvironment::ApplicationVersion() const {
  return Model()->Info()->ApplicationVersion();
}

std::string ShellAnalyticsEnvironment::PackageVersion() const {
  return Model()->Info()->GetApplicationVersion();
}

bool ShellAnalyticsEnvironment::IsTouchAvailable() const { return Model()->IsTouchAvailable(); }

}  // namespace LumivaPro::Analytics::Common
