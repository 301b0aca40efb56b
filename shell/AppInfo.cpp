#include "shell/AppInfo.h"

#include "shell/LocalStorageManager.h"

namespace AppModel {

using Platform::Runtime::Package;

AppInfo::AppInfo(Platform::Runtime::PlatformKind platform,
                 std::function<Platform::Security::Guid()> newGuid)
    : appPlatform_(platform),
      architecture_(Package::Architecture()),
      appVersion_(Package::Version()),
      deviceSpec_("ws" + std::string(Platform::Runtime::ProcessorArchitectureName(architecture_))),
      newGuid_(std::move(newGuid)) {
  if (!newGuid_) newGuid_ = &Platform::Security::Guid::NewGuid;
}

const std::string& AppInfo::AppInstanceId() const { return Identity().deviceAppInctanceId; }

bool AppInfo::IsNewUser() const { return Identity().isNewUser; }

// Settled on the reader's thread, so that no reader ever sees it unsettled.
const AppInfo::DeviceIdentity& AppInfo::Identity() const {
  std::call_once(settled_, [this] { identity_ = SettleIdentity(); });
  return identity_;
}

AppInfo::DeviceIdentity AppInfo::SettleIdentity() const {
  std::optional<bool> isNewUser;
  std::string id;
  // A user is new unless a device id was already stored; a stored answer is kept as it is.
  bool storedId = false;
  try {
    isNewUser = TryGetUserInfo();
    if (auto stored = TryGetDeviceId()) {
      id = std::move(*stored);
      storedId = true;
    } else {
      id = GenerateDeviceId();
      LocalStorageManager::SetValue(DeviceIdStorageKey, id);
    }
  } catch (...) {
    id = DeviceIdFail();
  }
  if (!isNewUser) {
    isNewUser = !storedId;
    SaveUserInfo(isNewUser);
  }
  return {std::move(id), *isNewUser};
}

std::string AppInfo::GenerateDeviceId() const { return deviceSpec_ + "-" + newGuid_().ToString(); }

std::optional<std::string> AppInfo::TryGetDeviceId() noexcept {
  try {
    auto id = LocalStorageManager::GetValue<std::optional<std::string>>(DeviceIdStorageKey);
    // An empty id would identify no device in the headers and records.
    if (id && id->empty()) return std::nullopt;
    return id;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<bool> AppInfo::TryGetUserInfo() noexcept {
  try {
    return LocalStorageManager::GetValue<std::optional<bool>>(NewUserInfoKey);
  } catch (...) {
    return std::nullopt;
  }
}

void AppInfo::SaveUserInfo(std::optional<bool> isNewUser) noexcept {
  LocalStorageManager::SetValue(NewUserInfoKey, isNewUser);
}

}  // namespace AppModel
