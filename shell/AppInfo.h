#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Object.h"
#include "platform/runtime/Package.h"
#include "platform/runtime/PlatformKind.h"
#include "platform/security/Guid.h"

namespace AppModel {

// The application's identity on this device: the device id that the backend's headers and the
// analytics records carry, whether this installation is a new user's, and the package version.
//
// The device id and the new-user flag are settled on their first read, once per object, and then
// stay fixed: the stored id is reused while it exists; a new one is "ws", the architecture's name,
// "-" and a new GUID, stored under DeviceIdStorageKey. The new-user flag is stored once, under
// NewUserInfoKey, and never overwritten. Any thread.
class AppInfo final : public Platform::Runtime::Object {
 public:
  static constexpr std::string_view DeviceIdStorageKey = "DeviceInfoID";
  static constexpr std::string_view NewUserInfoKey = "NewUserInfo";

  // `newGuid` makes the random part of a new device id; Guid::NewGuid unless given.
  explicit AppInfo(Platform::Runtime::PlatformKind platform,
                   std::function<Platform::Security::Guid()> newGuid = {});

  Platform::Runtime::PlatformKind AppPlatform() const noexcept { return appPlatform_; }
  Platform::Runtime::ProcessorArchitecture Architecture() const noexcept { return architecture_; }
  const Platform::Runtime::PackageVersion& AppVersion() const noexcept { return appVersion_; }
  bool IsChina() const noexcept { return false; }

  // Never empty: when settling it fails, "ws", the architecture's name and
  // "-error-generate-device-id".
  const std::string& AppInstanceId() const;
  bool IsNewUser() const;

  // The version code crash reports carry.
  std::string ApplicationVersion() const { return "42"; }
  // "major.minor.build.revision"
  std::string GetApplicationVersion() const { return appVersion_.ToString(); }

 private:
  struct DeviceIdentity {
    std::string deviceAppInctanceId;
    bool isNewUser = true;
  };

  const DeviceIdentity& Identity() const;
  DeviceIdentity SettleIdentity() const;
  std::string GenerateDeviceId() const;
  std::string DeviceIdFail() const { return deviceSpec_ + "-error-generate-device-id"; }

  static std::optional<std::string> TryGetDeviceId() noexcept;
  static std::optional<bool> TryGetUserInfo() noexcept;
  static void SaveUserInfo(std::optional<bool> isNewUser) noexcept;

  Platform::Runtime::PlatformKind appPlatform_;
  Platform::Runtime::ProcessorArchitecture architecture_;
  Platform::Runtime::PackageVersion appVersion_;
  std::string deviceSpec_;
  std::function<Platform::Security::Guid()> newGuid_;

  mutable std::once_flag settled_;
  mutable DeviceIdentity identity_;
};

}  // namespace AppModel
