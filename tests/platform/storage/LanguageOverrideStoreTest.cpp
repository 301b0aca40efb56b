/*
 * Checks that the chosen language is kept in the local settings and read back at the next start.
 * InstallLanguageOverrideStore connects ApplicationLanguages to the settings, and calling it again
 * plays the part of a restart.
 */
#include "platform/storage/LanguageOverrideStore.h"

#include <gtest/gtest.h>

#include "platform/globalization/ApplicationLanguages.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/ApplicationDataContainer.h"
#include "tests/support/AppFolders.h"

using namespace Platform::Storage;
using Platform::Globalization::ApplicationLanguages;

namespace {

ApplicationDataContainerSettings PlatformValues() {
  // Always opens the container if it exists and creates it otherwise, so the helper can be called
  // repeatedly.
  return ApplicationData::LocalSettings()
      ->CreateContainer("Platform", ApplicationDataCreateDisposition::Always)
      ->Values();
}

}  // namespace

TEST(LanguageOverrideStoreTest, TheChosenLanguageSurvivesARestart) {
  Lumiva::Testing::AppFolders folders;
  InstallLanguageOverrideStore();
  EXPECT_EQ(ApplicationLanguages::PrimaryLanguageOverride(), "");
  ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  EXPECT_EQ(PlatformValues().Get<std::string>("PrimaryLanguageOverride"), "de-DE");

  // A new start: the override is read from the settings again.
  InstallLanguageOverrideStore();
  EXPECT_EQ(ApplicationLanguages::PrimaryLanguageOverride(), "de-DE");

  // An empty override means none, so the key is removed rather than stored as empty text.
  ApplicationLanguages::PrimaryLanguageOverride("");
  EXPECT_FALSE(PlatformValues().HasKey("PrimaryLanguageOverride"));

  // A stored value of the wrong type counts as no override and does not stop the start.
  PlatformValues().Insert("PrimaryLanguageOverride", 7);
  InstallLanguageOverrideStore();
  EXPECT_EQ(ApplicationLanguages::PrimaryLanguageOverride(), "");
  // Disconnects the store, which would otherwise stay installed for later tests in this process.
  ApplicationLanguages::SetOverrideStore(nullptr, nullptr);
}
