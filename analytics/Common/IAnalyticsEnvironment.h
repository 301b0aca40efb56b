#pragma once

#include <optional>
#include <string>

#include "platform/runtime/PlatformKind.h"

namespace LumivaPro::Analytics::Common {

// What the analytics texts tell about the application, the device and the user, read at the
// moment a text is built. Any member may fail; the writers decide which failures they survive.
class IAnalyticsEnvironment {
 public:
  virtual ~IAnalyticsEnvironment() = default;

  virtual Platform::Runtime::PlatformKind AppPlatform() const = 0;
  // Nothing when the platform has none for this user.
  virtual std::optional<std::string> AdvertisingId() const = 0;
  // The signed-in user's id; nothing when nobody is signed in.
  virtual std::optional<std::string> UserId() const = 0;
  // Nothing while the device id is not known yet.
  virtual std::optional<std::string> DeviceId() const = 0;
  // Two-letter ISO 3166 and ISO 639 codes, in any case.
  virtual std::string CountryCode() const = 0;
  virtual std::string LanguageCode() const = 0;
  // The version code ("42") and the package version ("major.minor.build.revision").
  virtual std::string ApplicationVersion() const = 0;
  virtual std::string PackageVersion() const = 0;
  virtual bool IsTouchAvailable() const = 0;
};

}  // namespace LumivaPro::Analytics::Common
