#pragma once

#include <memory>

#include "analytics/Common/IAnalyticsEnvironment.h"

namespace LumivaPro::Analytics::Common {

// The values of the shell model (AppModel::CurrentModel), read anew at each call: every member
// fails with the shell's "Model not initialized" error before the model exists. This platform
// has no advertising id.
class ShellAnalyticsEnvironment final : public IAnalyticsEnvironment {
 public:
  static std::shared_ptr<IAnalyticsEnvironment> Instance();

  Platform::Runtime::PlatformKind AppPlatform() const override;
  std::optional<std::string> AdvertisingId() const override;
  std::optional<std::string> UserId() const override;
  std::optional<std::string> DeviceId() const override;
  std::string CountryCode() const override;
  std::string LanguageCode() const override;
  std::string ApplicationVersion() const override;
  std::string PackageVersion() const override;
  bool IsTouchAvailable() const override;
};

}  // namespace LumivaPro::Analytics::Common
