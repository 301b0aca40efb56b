/*
 * Checks the settings overlay's view models without showing a page: the menu and its three panels,
 * the language choice with its questions, the culture used at the next start, and the about page's
 * links. Language state lives in three places, the text table's culture, the platform's override
 * and a stored value, and all of them outlast a view model. The fixture therefore fixes the
 * culture and clears the stored value before each test, and puts the rest back afterwards.
 * Questions are answered through the played popup, either always the same way or press by press.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PagesTesting.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/storage/AppConfig.h"
#include "platform/ui/window/Application.h"
#include "shell/AppModel.h"
#include "shell/LocalStorageManager.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/preferences/AppAboutViewModel.h"
#include "start/preferences/ApplicationSettingsViewModel.h"
#include "start/preferences/LanguagesViewModel.h"
#include "start/preferences/UserSettingsViewModel.h"
#include "strings/AppResources.h"
#include "tests/support/FileText.h"

namespace {

using Lumiva::ViewModels::ApplicationSettingsViewModel;
using Lumiva::ViewModels::AppSettingsExplorers::AppAboutViewModel;
using Lumiva::ViewModels::AppSettingsExplorers::LanguagesViewModel;
using Lumiva::ViewModels::AppSettingsExplorers::UserSettingsViewModel;
using LocalizeRes::Resources::AppResources;
using Platform::Globalization::ApplicationLanguages;
using Storage = AppModel::LocalStorageManager;

// The stored value under this key is the chosen language's code; when the system language is
// chosen there is no value at all.
constexpr std::string_view kCulture = AppModel::AppModel::CultureStringKey;

// Puts the text table's culture and the language override back after a test changed them.
class CultureKept {
 public:
  // Reads both settings when constructed, so an instance must exist before the first change it is
  // meant to undo.
  CultureKept() : culture_(AppResources::Culture()), override_(ApplicationLanguages::PrimaryLanguageOverride()) {}
  ~CultureKept() {
    AppResources::Culture(culture_);
    ApplicationLanguages::PrimaryLanguageOverride(override_);
  }

 private:
  std::optional<std::string> culture_;
  std::string override_;
};

class PreferencesTest : public Lumiva::Testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // Texts are compared in English, so the culture is set outright and does not depend on the
    // machine or on an earlier test.
    AppResources::Culture("en-US");
    Storage::RemoveValue(kCulture);
  }
  void TearDown() override {
    Storage::RemoveValue(kCulture);
    PagesTest::TearDown();
  }
  // Titles of the questions shown so far, oldest first. Its size is a running total, which the
  // tests use to prove that a question was or was not asked.
  std::vector<std::string> Asked() const {
    std::vector<std::string> titles;
    for (const auto& question : popup.Shown()) titles.push_back(question.TitleText);
    return titles;
  }
  static std::shared_ptr<Lumiva::Services::CommonServices> Services() {
    return std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  }
  // As a member it is constructed before SetUp changes the culture and destroyed after TearDown,
  // so it restores the values from before the whole test.
  CultureKept kept;
};

TEST_F(PreferencesTest, TheMenuListsTheThreePanelsMadeOnceWithTheFirstSelected) {
  // A null result of any cast below would mean that the panels are in another order than their
  // names.
  ApplicationSettingsViewModel settings(Services());
  auto& menu = *settings.MenuCollection();
  ASSERT_EQ(menu.Size(), 3u);
  EXPECT_EQ(menu[0]->MenuName(), "Language");
  EXPECT_EQ(menu[1]->MenuName(), "About");
  EXPECT_EQ(menu[2]->MenuName(), "Edit Profile");
  EXPECT_TRUE(std::dynamic_pointer_cast<LanguagesViewModel>(menu[0]->ViewModel()));
  EXPECT_TRUE(std::dynamic_pointer_cast<AppAboutViewModel>(menu[1]->ViewModel()));
  EXPECT_TRUE(std::dynamic_pointer_cast<UserSettingsViewModel>(menu[2]->ViewModel()));
  EXPECT_EQ(settings.SelectedModel(), menu[0]);

  std::vector<std::string> heard;
  settings.PropertyChanged().add([&](const auto&, const auto& args) { heard.push_back(args.PropertyName()); });
  settings.Close();
  EXPECT_TRUE(heard.empty()) << "closing a hidden overlay says nothing";
  settings.IsSettingControlVisible(true);
  settings.SelectedModel(menu[2]);
  settings.Close();
  settings.IsSettingControlVisible(true);
  EXPECT_EQ(settings.SelectedModel(), menu[2]) << "closing keeps the selection";
  // Four notifications in order: shown, third entry selected, hidden by Close, shown again. The
  // Close before them adds none, as nothing changed.
  EXPECT_EQ(heard, (std::vector<std::string>{"IsSettingControlVisible", "SelectedModel", "IsSettingControlVisible",
                                             "IsSettingControlVisible"}));
}

TEST_F(PreferencesTest, MenuAndPanelTextsAreTakenInTheCultureOfConstruction) {
  // Set before the view model is built, because the texts are taken while it is constructed.
  AppResources::Culture("ru");
  ApplicationSettingsViewModel settings(Services());
  auto& menu = *settings.MenuCollection();
  EXPECT_EQ(menu[0]->MenuName(), "Язык");
  auto languages = std::dynamic_pointer_cast<LanguagesViewModel>(menu[0]->ViewModel());
  // Only the first entry is translated, so this one must differ from its English name while the
  // next stays "Arabic".
  EXPECT_NE(languages->Languages()[0].first, "System language");
  EXPECT_EQ(languages->Languages()[1].first, "Arabic") << "the other names are fixed";
}

TEST_F(PreferencesTest, TheLanguageListAndTheEntryOfTheCurrentOverride) {
  auto languages = std::make_shared<LanguagesViewModel>();
  const auto& list = languages->Languages();
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list.front(), (std::pair<std::string, std::string>{"System language", ""}));
  EXPECT_EQ(list[9], (std::pair<std::string, std::string>{"Indonesia", "in"}));
  EXPECT_EQ(list.back(), (std::pair<std::string, std::string>{"Simplified Chinese", "zh"}));

  struct Row {
    const char* override;
    std::optional<std::string> selected;
  };
  // The match is on the whole code and its exact case: "de" gives German, but "de-DE" does not
  // fall back to it, and "EN-us" is not taken for "en-US". A code outside the list gives no entry
  // rather than a nearest one.
  for (const auto& row : {Row{"", "System language"}, Row{"de", "German"}, Row{"en-US", "English US"},
                          Row{"de-DE", std::nullopt}, Row{"EN-us", std::nullopt}}) {
    ApplicationLanguages::PrimaryLanguageOverride(row.override);
    // One view model answers for every row, so the current language is read from the override at
    // each call and not kept from construction.
    EXPECT_EQ(languages->CurrentLanguage(), row.selected) << row.override;
  }
}

TEST_F(PreferencesTest, AConfirmedChoiceStoresTheCodeAndOKRequestsOneRestart) {
  auto app = std::make_shared<Platform::UI::Application>();
  auto languages = std::make_shared<LanguagesViewModel>();
  // Starts from a stored code that none of the rows chooses, so the first row has to change it.
  Storage::SetValue(kCulture, "de");
  struct Row {
    const char* name;
    std::optional<std::string> stored;
  };
  // "Indonesia" appears twice to choose the language that is already stored. The last row goes
  // back to the system language, which removes the stored code.
  for (const auto& row : {Row{"English US", "en-US"}, Row{"Simplified Chinese", "zh"}, Row{"Indonesia", "in"},
                          Row{"Indonesia", "in"}, Row{"System language", std::nullopt}}) {
    popup.AnswerAlways(true);
    Await(languages->LanguageItemClick(row.name));
    EXPECT_EQ(Storage::GetValue<std::optional<std::string>>(kCulture), row.stored) << row.name;
  }
  auto asked = Asked();
  // Five choices, each with the question and then the restart offer, make 5 x 2 = 10. Without the
  // questions for the repeated "Indonesia" there would be 8.
  ASSERT_EQ(asked.size(), 10u) << "the active language still asks and offers the restart";
  EXPECT_EQ(asked[0], "Do you want to apply changes?");
  EXPECT_EQ(asked[1], "Language changed. Please restart the application.");
  EXPECT_EQ(popup.Shown()[1].ConfirmText, "OK");
  EXPECT_EQ(popup.Shown()[1].CancelText, "") << "OK only";
  // Arguments being present at all means that a restart was requested; that they are empty means
  // that it passes nothing on.
  ASSERT_TRUE(app->RestartArguments());
  EXPECT_TRUE(app->RestartArguments()->empty());
}

TEST_F(PreferencesTest, AnUnconfirmedChoiceStoresNothingAndADismissedOfferKeepsTheChoice) {
  auto app = std::make_shared<Platform::UI::Application>();
  auto languages = std::make_shared<LanguagesViewModel>();
  Storage::SetValue(kCulture, "fr");

  auto cancelled = languages->LanguageItemClick("German");
  // The click only starts the work; pumping brings the question up, so that Press has something to
  // answer.
  dispatcher->RunUntilIdle();
  // A press of no value stands for dismissing the question, and false below for declining it. Both
  // must leave "fr" stored.
  popup.Press(std::nullopt);
  Await(cancelled);
  auto refused = languages->LanguageItemClick("German");
  dispatcher->RunUntilIdle();
  popup.Press(false);
  Await(refused);
  EXPECT_EQ(Storage::GetValue<std::string>(kCulture), "fr");
  EXPECT_EQ(Asked().size(), 2u) << "no second question";

  auto dismissed = languages->LanguageItemClick("German");
  dispatcher->RunUntilIdle();
  popup.Press(true);
  // The confirmed first question leads to the restart offer, which needs another pump before it
  // can be dismissed.
  dispatcher->RunUntilIdle();
  popup.Press(std::nullopt);
  Await(dismissed);
  // The code is stored on the first answer, so dismissing the offer gives up only the restart and
  // not the choice.
  EXPECT_EQ(Storage::GetValue<std::string>(kCulture), "de");
  EXPECT_EQ(app->RestartArguments(), nullptr) << "it applies at the next start";

  Await(languages->LanguageItemClick("Klingon"));
  // Two unconfirmed clicks asked one question each and the confirmed one asked two, so the total
  // was already 4 and the unlisted name adds none.
  EXPECT_EQ(Asked().size(), 4u) << "a name not listed asks nothing";
  EXPECT_FALSE(log->records.empty()) << "and is logged";
}

TEST_F(PreferencesTest, TheNextStartUsesTheStoredLanguageWithEnglishForOneWithoutATable) {
  auto languages = std::make_shared<LanguagesViewModel>();
  popup.AnswerAlways(true);
  struct Row {
    const char* name;
    const char* languageText;
  };
  // "Indonesia" can be chosen and stored, but its code has no text table, so the text comes out in
  // English; Simplified Chinese has one and gives its own word.
  for (const auto& row : {Row{"Simplified Chinese", "语言"}, Row{"Indonesia", "Language"}}) {
    Await(languages->LanguageItemClick(row.name));
    // Applies the stored language within the test, in place of a real restart.
    AppModel::AppModel::CurrentModel()->SetCulture();
    EXPECT_EQ(AppResources::GetString("gen_language"), row.languageText) << row.name;
  }
}

TEST_F(PreferencesTest, AboutShowsTheVersionAndTheSitesPagesWithTranslatedTitles) {
  Lumiva::Testing::WriteText(folders.Local() / "config.json",
                             R"({"Backend": {"BaseUrl": ")" + server.BaseUrl() + R"(/"}, "Site": {"BaseUrl": "https://site.example"}})");
  // The configuration has to be read again after the file is written and before the view model is
  // built, or the links would not use the base address given here.
  Platform::Storage::AppConfig::Reload();
  auto about = std::make_shared<AppAboutViewModel>();
  EXPECT_EQ(about->AppVersion(), "Application ver: 9.4.0.0");
  std::vector<std::pair<std::string, std::string>> links;
  for (const auto& link : *about->LinkCollection()) links.emplace_back(link->UriName(), link->NavigateUri());
  EXPECT_EQ(links, (std::vector<std::pair<std::string, std::string>>{
                       {"Lumiva", "https://site.example/about"},
                       {"Terms of Service", "https://site.example/terms-of-use"},
                       {"Privacy Policy", "https://site.example/privacy"},
                       {"DMCA", "https://site.example/copyright-dispute-policy"}}));

  AppResources::Culture("ru");
  // A second view model is needed because the titles belong to the culture of construction; the
  // first one was built in English.
  auto translated = std::make_shared<AppAboutViewModel>();
  auto& list = *translated->LinkCollection();
  EXPECT_EQ(list[0]->UriName(), "Lumiva");
  // Only the two middle titles are translated; the first and the last read the same in both
  // cultures.
  EXPECT_EQ(list[1]->UriName(), "Условия использования");
  EXPECT_EQ(list[2]->UriName(), "Политика конфиденциальности");
  EXPECT_EQ(list[3]->UriName(), "DMCA");
}

}  // namespace
