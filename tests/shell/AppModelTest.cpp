/*
 * Checks how the shell model chooses its culture and region, what it carries, and what one start
 * leaves for the next. The language override and the text table's culture belong to the process,
 * so the fixture clears both around each test and changes the language variables through its
 * AppFolders. The restart test runs this same program twice as a child: each child goes through
 * the start, writes a report file of four lines, and the parent compares the two reports.
 */
#include "shell/AppModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/globalization/ApplicationLanguages.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/input/TouchCapabilities.h"
#include "shell/LocalStorageManager.h"
#include "shell/ShellStartup.h"
#include "strings/AppResources.h"
#include "tests/support/AppFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"

using LocalizeRes::Resources::AppResources;
using Platform::Globalization::ApplicationLanguages;
using Platform::Runtime::PlatformKind;
using Platform::Runtime::Value;
using Shell = AppModel::AppModel;
using AppModel::LocalStorageManager;

namespace {

// The language choice and the text table's culture are the process's; each test starts and ends
// without either.
class AppModelTest : public ::testing::Test {
 protected:
  // The folders member is built before this body and destroyed after the destructor's, so Forget
  // runs both times with the test's folders in place.
  AppModelTest() { Forget(); }
  ~AppModelTest() override { Forget(); }

  static void Forget() {
    ApplicationLanguages::SetOverrideStore(nullptr, nullptr);
    AppResources::Culture("");
  }

  // The user's languages as the C library would see them.
  void Languages(std::optional<std::string> language, std::optional<std::string> lang) {
    // LANGUAGE holds a list and comes first. LC_ALL and LC_MESSAGES both outrank LANG, so they are
    // cleared to keep the machine's own settings from deciding.
    folders.SetEnvironment("LANGUAGE", std::move(language));
    folders.SetEnvironment("LC_ALL", std::nullopt);
    folders.SetEnvironment("LC_MESSAGES", std::nullopt);
    folders.SetEnvironment("LANG", std::move(lang));
  }

  Lumiva::Testing::AppFolders folders;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // The last line break adds no extra line, but an empty line before it is kept: "a\n\n" gives "a"
  // and "". The report relies on this when its last entry is empty.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST_F(AppModelTest, TheCultureIsTheStoredOneElseTheFirstPreferredLanguage) {
  struct Case {
    const char* name;
    Value stored;
    std::optional<std::string> language;
    std::optional<std::string> lang;
    std::string culture;
  };
  // A stored text wins, and an empty one leaves everything as it was. Otherwise the first
  // preferred language is taken: "it:de" gives it, ahead of LANG, and pt_BR.UTF-8 becomes pt-BR.
  // The C locale or no setting at all gives en-US. A stored number counts as nothing stored.
  const Case cases[] = {
      {"stored", "de-DE", std::nullopt, "pt_BR.UTF-8", "de-DE"},
      {"stored empty: nothing changes", "", std::nullopt, "pt_BR.UTF-8", "fr-FR"},
      {"none stored", {}, std::nullopt, "pt_BR.UTF-8", "pt-BR"},
      {"none stored, a list of languages", {}, "it:de", "de_DE.UTF-8", "it"},
      {"none stored, no language set", {}, std::nullopt, "C", "en-US"},
      {"none stored, nothing set at all", {}, std::nullopt, std::nullopt, "en-US"},
      {"stored, not a text", 7, std::nullopt, "C.UTF-8", "en-US"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lumiva::Testing::AppFolders fresh;
    Languages(c.language, c.lang);
    LocalStorageManager::SetValue(Shell::CultureStringKey, c.stored);
    // Both start at fr-FR, which no language setting in the table names, so the row where nothing
    // changes can be told from one where a culture was set.
    ApplicationLanguages::PrimaryLanguageOverride("fr-FR");
    AppResources::Culture("fr-FR");

    Shell model(nullptr, PlatformKind::Windows);
    EXPECT_NO_THROW(model.SetCulture());
    EXPECT_EQ(ApplicationLanguages::PrimaryLanguageOverride(), c.culture);
    EXPECT_EQ(AppResources::Culture(), c.culture);
  }
}

TEST_F(AppModelTest, CultureAndRegionAreTakenOnFirstReadAndKept) {
  Languages(std::nullopt, "de_AT.UTF-8");
  Shell model(nullptr, PlatformKind::Windows);
  // These first reads fix the values, so they have to come before the variables and the override
  // change below.
  EXPECT_EQ(model.CurrentCultureInfo().Name(), "de-AT");
  EXPECT_EQ(model.CurrentRegionInfo().TwoLetterISORegionName(), "AT");

  Languages(std::nullopt, "fr_CA.UTF-8");
  ApplicationLanguages::PrimaryLanguageOverride("it-IT");
  EXPECT_EQ(model.CurrentCultureInfo().Name(), "de-AT");
  EXPECT_EQ(model.CurrentRegionInfo().TwoLetterISORegionName(), "AT");

  Shell later(nullptr, PlatformKind::Windows);
  // Culture and region have separate sources: the override gives it-IT, while the region still
  // follows LANG, where fr_CA gives CA.
  EXPECT_EQ(later.CurrentCultureInfo().Name(), "it-IT") << "the application's own choice wins";
  EXPECT_EQ(later.CurrentRegionInfo().TwoLetterISORegionName(), "CA");
}

TEST_F(AppModelTest, TheModelCarriesItsApplicationPlatformAndLooseValues) {
  auto app = std::make_shared<Platform::Runtime::Object>();
  for (auto [platform, isPhone] : {std::pair{PlatformKind::Windows, false}, std::pair{PlatformKind::WindowsPhone, true}}) {
    Shell model(app, platform);
    EXPECT_EQ(model.App(), app);
    EXPECT_EQ(model.Info()->AppPlatform(), platform);
    EXPECT_EQ(model.IsPhone(), isPhone);
    EXPECT_EQ(model.RootGridPresenter(), nullptr);
    EXPECT_EQ(model.IsTouchAvailable(), Platform::UI::TouchCapabilities::TouchPresent() > 0);
  }

  Shell model(app, PlatformKind::Windows);
  auto& infos = model.OtherInfos();
  EXPECT_EQ(infos.Count(), 0u);
  EXPECT_THROW(infos.Get("user_Id"), Platform::Runtime::KeyNotFoundException);
  // Filled beforehand to show that a failed lookup empties the output rather than leaving the old
  // value in it.
  Value value = "left over";
  EXPECT_FALSE(infos.TryGetValue("user_Id", value));
  EXPECT_TRUE(value.IsEmpty());
  infos.Set("user_Id", std::string("u-17"));
  // Setting a key again replaces its value instead of failing as a duplicate.
  infos.Set("user_Id", std::string("u-18"));
  EXPECT_EQ(infos.Get("user_Id").As<std::string>(), "u-18");
  EXPECT_TRUE(infos.Remove("user_Id"));
  EXPECT_FALSE(infos.ContainsKey("user_Id"));
}

// One start of the application in a process of its own, run by the test below; skipped otherwise.
TEST(AppModelChildProcess, StartsOnce) {
  // The variable both marks the child process and says where to write the report. In an ordinary
  // run it is absent and the test skips itself.
  const char* report = std::getenv("LUMIVA_START_REPORT");
  if (!report) GTEST_SKIP() << "only as a child process";
  LumivaPro::ShellStartup::ConnectPlatform();
  // Read before SetCulture, which sets the override itself; any later, the report would show this
  // start's choice instead of the one found.
  const std::string chosenAtStart = ApplicationLanguages::PrimaryLanguageOverride();
  Shell::Init(nullptr, PlatformKind::Windows);
  auto model = Shell::CurrentModel();
  model->SetCulture();
  // Read before the sign-in is stored at the end, so the first start reports "nobody" and the
  // second finds "ana".
  auto remembered = LocalStorageManager::GetValue<std::optional<std::string>>("rememberMe");
  Lumiva::Testing::WriteText(report, model->Info()->AppInstanceId() + "\n" +
                                         (model->Info()->IsNewUser() ? "new" : "known") + "\n" +
                                         remembered.value_or("nobody") + "\n" + chosenAtStart + "\n");
  // The user signs in and asks to be remembered.
  LocalStorageManager::SetValue("rememberMe", "ana");
}

TEST(AppModelRestartTest, ASecondStartFindsWhatTheFirstLeft) {
  Lumiva::Testing::AppFolders folders;
  LocalStorageManager::SetValue(Shell::CultureStringKey, "pt-BR");
  auto start = [&](const char* name) {
    auto report = folders.Temporary() / name;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda returns
    // the lines.
    EXPECT_EQ(Lumiva::Testing::RunThisTestProgram("AppModelChildProcess.*", {{"LUMIVA_START_REPORT", report.string()}}), 0);
    return Lines(Lumiva::Testing::ReadText(report));
  };
  const auto first = start("first");
  const auto second = start("second");
  // Checked with ASSERT so that a short or missing report stops the test before the lines are
  // indexed.
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(second.size(), 4u);

  EXPECT_EQ(second[0], first[0]) << "the device id";
  // The key is spelled out here, so renaming it in the code fails this check; a renamed key would
  // lose the ids already stored on users' machines.
  EXPECT_EQ(LocalStorageManager::GetValue<std::string>("DeviceInfoID"), first[0]);
  EXPECT_EQ(first[1], "new");
  EXPECT_EQ(second[1], "new") << "the flag is kept, not worked out again";
  EXPECT_EQ(first[2], "nobody");
  EXPECT_EQ(second[2], "ana");
  EXPECT_EQ(first[3], "");
  EXPECT_EQ(second[3], "pt-BR") << "the language the first start chose";
}
