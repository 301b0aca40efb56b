#include "platform/storage/ApplicationData.h"

#include <gtest/gtest.h>

#include "platform/storage/StorageFolder.h"
#include "tests/support/AppFolders.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Storage;
using Lumiva::Testing::AppFolders;
using Lumiva::Testing::TempDirectory;

TEST(ApplicationDataTest, OverridesNameTheFoldersAndTheFoldersAreCreated) {
  AppFolders folders;
  auto local = folders.Local() / "nested" / "data";
  folders.SetEnvironment("LUMIVA_DATA_DIR", local.string());
  EXPECT_EQ(ApplicationData::LocalFolderPath(), local);
  EXPECT_TRUE(std::filesystem::is_directory(local));
  EXPECT_EQ(ApplicationData::TemporaryFolderPath(), folders.Temporary());
  EXPECT_EQ(ApplicationData::LocalFolder()->Path(), local.string());
  EXPECT_EQ(ApplicationData::LocalSettingsPath().parent_path(), local);
}

TEST(ApplicationDataTest, WithoutOverridesTheXdgFoldersHoldTheApplicationsFolder) {
  AppFolders folders;
  TempDirectory home;
  folders.SetEnvironment("LUMIVA_DATA_DIR", std::nullopt);
  folders.SetEnvironment("LUMIVA_CACHE_DIR", std::nullopt);
  folders.SetEnvironment("HOME", home.Path().string());
  folders.SetEnvironment("XDG_DATA_HOME", (home.Path() / "xdg-data").string());
  folders.SetEnvironment("XDG_CACHE_HOME", std::nullopt);
  EXPECT_EQ(ApplicationData::LocalFolderPath(), home.Path() / "xdg-data/lumivapro");
  EXPECT_EQ(ApplicationData::TemporaryFolderPath(), home.Path() / ".cache/lumivapro");

  // A relative XDG folder does not count.
  folders.SetEnvironment("XDG_DATA_HOME", "relative");
  EXPECT_EQ(ApplicationData::LocalFolderPath(), home.Path() / ".local/share/lumivapro");
}

TEST(ApplicationDataTest, ThePackageFolderIsTheOverrideElseFoundFromTheExecutable) {
  AppFolders folders;
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", "/opt/lumiva/assets");
  EXPECT_EQ(ApplicationData::PackageFolderPath(), "/opt/lumiva/assets");
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", std::nullopt);
  // This program has no "assets" beside it, as an installed program has none: its files are then
  // in the data folder of the tree it lies in. (The build tree's programs, which have the link,
  // and the installed tree are run as they are by the program's and the installed tree's tests.)
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  ASSERT_FALSE(std::filesystem::exists(folder / "assets"));
  EXPECT_EQ(ApplicationData::PackageFolderPath(), (folder / ".." / "share" / "lumivapro").lexically_normal());
}
