/*
 * Supplies analytics tests with a settable environment and puts a log service of their choice
 * behind the service locator. A test builds its service on the environment, then installs it
 * before running code that resolves the service.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/Common/IAnalyticsEnvironment.h"
#include "platform/runtime/Exceptions.h"

namespace Lumiva::Testing {

// An environment whose every value the test sets; `failCountry` makes the region unreadable.
struct FixedAnalyticsEnvironment final : LumivaPro::Analytics::Common::IAnalyticsEnvironment {
  Platform::Runtime::PlatformKind platform = Platform::Runtime::PlatformKind::Windows;
  // The advertising and user ids are missing unless a test sets them, while the device id is
  // present from the start.
  std::optional<std::string> advertisingId;
  std::optional<std::string> userId;
  std::optional<std::string> deviceId = "wsX64-00000000-0000-0000-0000-000000000000";
  std::string country = "de";
  std::string language = "DE";
  bool failCountry = false;
  bool touch = false;

  Platform::Runtime::PlatformKind AppPlatform() const override { return platform; }
  std::optional<std::string> AdvertisingId() const override { return advertisingId; }
  std::optional<std::string> UserId() const override { return userId; }
  std::optional<std::string> DeviceId() const override { return deviceId; }
  std::string CountryCode() const override {
    // The failure comes as an exception at the moment of reading, so code under test meets it
    // inside its own call.
    if (failCountry) throw Platform::Runtime::InvalidOperationException("no region");
    return country;
  }
  std::string LanguageCode() const override { return language; }
  // Both versions are constants, not fields, so expectations may spell them out.
  std::string ApplicationVersion() const override { return "42"; }
  std::string PackageVersion() const override { return "1.2.0.0"; }
  bool IsTouchAvailable() const override { return touch; }
};

}  // namespace Lumiva::Testing

#include "platform/runtime/ServiceCollection.h"
#include "shell/ServiceLocator.h"
#include "shell/services/ILogService.h"

namespace Lumiva::Testing {

// Makes `logService` the one the service locator (and so the logging facade) resolves.
inline void InstallLogService(std::shared_ptr<LumivaPro::Analytics::Services::ILogService> logService) {
  Platform::Runtime::ServiceCollection services;
  // The instance itself is registered, so a caller that kept its pointer can inspect the same
  // object the code under test uses.
  services.AddSingleton<LumivaPro::Analytics::Services::ILogService>(std::move(logService));
  LumivaPro::ServiceLocator::Configure(services);
  // Dropped only after the new registration is in place, so a locator obtained afterwards can be
  // built from it.
  LumivaPro::ServiceLocator::DisposeCurrent();
}

}  // namespace Lumiva::Testing
