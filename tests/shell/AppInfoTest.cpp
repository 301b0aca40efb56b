/*
 * Checks how the device id and the new-user flag are worked out from stored settings, made when
 * absent and written back. Each test that touches settings has its own AppFolders, so stored
 * values do not carry over from one to the next. The id is settled on the first read, not in the
 * constructor, and then stays with the object even if the setting goes away.
 */
#include "shell/AppInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Value.h"
#include "shell/LocalStorageManager.h"
#include "tests/support/AppFolders.h"

using AppModel::AppInfo;
using AppModel::LocalStorageManager;
using Platform::Runtime::Package;
using Platform::Runtime::PlatformKind;
using Platform::Runtime::Value;
using Platform::Security::Guid;

namespace {

const Guid SomeGuid = Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");

// The part of a made id before the Guid: "wsX64" where the architecture's name is X64.
std::string DeviceSpec() { return "ws" + std::string(ProcessorArchitectureName(Package::Architecture())); }

Guid FailingGuid() { throw std::runtime_error("no randomness"); }

}  // namespace

TEST(AppInfoTest, TheDeviceIdAndTheNewUserFlagFollowWhatIsStored) {
  enum class Id { Kept, Made, Failed };
  struct Case {
    const char* name;
    Value storedId;
    Value storedFlag;
    bool guidFails;
    Id id;
    bool isNewUser;
  };
  // A stored id is kept if it is a text and not empty; otherwise one is made. A stored flag counts
  // if it is a bool. Without one, the user is new exactly when no usable id was stored: 7 or ""
  // gives new, "wsX64-stored" gives known. A failure to make an id does not change that rule.
  const Case cases[] = {
      {"first start", {}, {}, false, Id::Made, true},
      {"later start", "wsX64-stored", true, false, Id::Kept, true},
      {"known user", "wsX64-stored", false, false, Id::Kept, false},
      {"updated from a version without the flag", "wsX64-stored", {}, false, Id::Kept, false},
      {"id lost, flag kept", {}, false, false, Id::Made, false},
      {"id of another kind", 7, {}, false, Id::Made, true},
      {"empty id", "", {}, false, Id::Made, true},
      {"flag of another kind", "wsX64-stored", "yes", false, Id::Kept, false},
      {"no id can be made", {}, {}, true, Id::Failed, true},
      {"no id can be made, flag kept", {}, false, true, Id::Failed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lumiva::Testing::AppFolders folders;
    // Storing an empty Value leaves no entry under the key, so {} in the table means that nothing
    // is stored.
    LocalStorageManager::SetValue(AppInfo::DeviceIdStorageKey, c.storedId);
    LocalStorageManager::SetValue(AppInfo::NewUserInfoKey, c.storedFlag);

    // The lambda captures nothing, so it converts to the same function pointer type as
    // FailingGuid; SomeGuid is reachable because it lives at namespace scope.
    AppInfo info(PlatformKind::Windows, c.guidFails ? &FailingGuid : [] { return SomeGuid; });
    const std::string expected = c.id == Id::Kept   ? "wsX64-stored"
                                 : c.id == Id::Made ? DeviceSpec() + "-" + SomeGuid.ToString()
                                                    : DeviceSpec() + "-error-generate-device-id";
    EXPECT_EQ(info.AppInstanceId(), expected);
    EXPECT_EQ(info.IsNewUser(), c.isNewUser);
    // The flag is written back as a bool in each case, replacing even a value of another kind such
    // as "yes".
    EXPECT_EQ(LocalStorageManager::GetValue<std::optional<bool>>(AppInfo::NewUserInfoKey), c.isNewUser);
    // Only a made id is stored, and a stored one stays as it is.
    if (c.id == Id::Failed)
      EXPECT_EQ(LocalStorageManager::ContainsKey(AppInfo::DeviceIdStorageKey), !c.storedId.IsEmpty());
    else
      EXPECT_EQ(LocalStorageManager::GetValue<std::string>(AppInfo::DeviceIdStorageKey), expected);
  }
}

TEST(AppInfoTest, TheIdIsSettledOnFirstReadOnceForEveryThread) {
  Lumiva::Testing::AppFolders folders;
  AppInfo info(PlatformKind::Windows);
  EXPECT_FALSE(LocalStorageManager::ContainsKey(AppInfo::DeviceIdStorageKey)) << "making the object reads nothing";

  // Sized before the threads start, so each reference stays valid and each thread writes its own
  // element without a lock.
  std::vector<std::string> seen(8);
  std::vector<std::thread> readers;
  for (auto& id : seen) readers.emplace_back([&info, &id] { id = info.AppInstanceId(); });
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 1u);
  // No Guid source is passed, so the default one is used; its text is lower-case hex in groups of
  // 8, 4, 4, 4 and 12.
  EXPECT_TRUE(std::regex_match(seen[0], std::regex(DeviceSpec() + "-[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")))
      << seen[0];
  EXPECT_EQ(LocalStorageManager::GetValue<std::string>(AppInfo::DeviceIdStorageKey), seen[0]);

  // The id is the object's for good, whatever happens to the setting.
  LocalStorageManager::RemoveValue(AppInfo::DeviceIdStorageKey);
  EXPECT_EQ(info.AppInstanceId(), seen[0]);
}

TEST(AppInfoTest, WithoutSettingsEveryStartMakesANewIdOfANewUser) {
  Lumiva::Testing::AppFolders folders;
  folders.BlockLocalFolder();
  AppInfo first(PlatformKind::Windows);
  AppInfo second(PlatformKind::Windows);
  EXPECT_TRUE(first.AppInstanceId().starts_with(DeviceSpec() + "-"));
  // With nowhere to store an id the two objects cannot share one. Both ids are still made
  // properly, so the error text must not appear.
  EXPECT_NE(first.AppInstanceId(), second.AppInstanceId());
  EXPECT_EQ(first.AppInstanceId().find("error"), std::string::npos);
  EXPECT_TRUE(first.IsNewUser());
  EXPECT_TRUE(second.IsNewUser());
}

TEST(AppInfoTest, VersionsAndPlatformComeFromThePackage) {
  // The platform is whatever the constructor is given, while version and architecture are read
  // from Package.
  AppInfo info(PlatformKind::WindowsPhone);
  EXPECT_EQ(info.AppPlatform(), PlatformKind::WindowsPhone);
  EXPECT_EQ(info.Architecture(), Package::Architecture());
  EXPECT_EQ(info.AppVersion(), Package::Version());
  EXPECT_EQ(info.GetApplicationVersion(), Package::Version().ToString());
  EXPECT_EQ(info.ApplicationVersion(), "42");
  EXPECT_FALSE(info.IsChina());
}
