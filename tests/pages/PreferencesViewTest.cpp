/*
 * Drives the preferences overlay through its real view and view model, checking which panel shows
 * and how a language choice and the close button act. SetUp fixes the culture and the language
 * override, shows the view and lets the dispatcher settle, so tests start from a finished layout.
 * They then act on the view model or the controls and look for the resulting panel in the visual
 * tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PagesTesting.h"
#include "pages/Views/AppSettingsExplorers/AppAboutView.h"
#include "pages/Views/AppSettingsExplorers/LanguagesView.h"
#include "pages/Views/AppSettingsExplorers/UserSettingsView.h"
#include "pages/Views/ApplicationSettingsView.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/text/TextBox.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "strings/AppResources.h"
#include "tests/support/Taps.h"

namespace {

using namespace Platform::UI;
using LumivaPro::Views::ApplicationSettingsView;
using Lumiva::FrameworkElementExtensions;
namespace Panels = LumivaPro::Views::AppSettingsExplorers;

// The preferences overlay over a real view model, shown in the window.
class PreferencesViewTest : public Lumiva::Testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // Both language settings are reached through static accessors and outlive the fixture, so the
    // old values are kept for TearDown to put back.
    previousOverride = Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride();
    previousCulture = LocalizeRes::Resources::AppResources::Culture();
    LocalizeRes::Resources::AppResources::Culture("en-US");
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("fr");
    settings = std::make_shared<Lumiva::ViewModels::ApplicationSettingsViewModel>(
        std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
    settings->IsSettingControlVisible(true);
    view = ApplicationSettingsView::Create();
    view->ViewModel(settings);
    window->Content(view);
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
  }
  void TearDown() override {
    // The view leaves the window and queued work runs before the language settings change back, so
    // the shown view does not meet the restored values.
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride(previousOverride);
    LocalizeRes::Resources::AppResources::Culture(previousCulture);
    PagesTest::TearDown();
  }

  template <class T>
  std::shared_ptr<T> Shown() const {
    // Null means that no panel of this type is below the view at the moment, which is how the
    // tests tell which panel is showing.
    auto found = FrameworkElementExtensions::GetChildrenRecursive<T>(view);
    return found.empty() ? nullptr : found.front();
  }

  std::string previousOverride;
  std::optional<std::string> previousCulture;
  std::shared_ptr<Lumiva::ViewModels::ApplicationSettingsViewModel> settings;
  std::shared_ptr<ApplicationSettingsView> view;
};

TEST_F(PreferencesViewTest, TheLanguagePanelShowsFirstWithTheLanguageInUseSelected) {
  auto languages = Shown<Panels::LanguagesView>();
  ASSERT_TRUE(languages);
  EXPECT_EQ(languages->LanguagesList()->Items().Size(), 20u);
  EXPECT_EQ(languages->LanguagesList()->SelectedItem().As<std::string>(), "French");
  EXPECT_FALSE(Shown<Panels::AppAboutView>());
}

TEST_F(PreferencesViewTest, ChoosingAnotherEntryShowsItsPanelAndCloseHidesTheOverlay) {
  // Entry 1 brings the about panel and entry 2 the profile panel. The layout pass has to come
  // before the search, which looks for elements the new selection has only just brought in.
  settings->SelectedModel((*settings->MenuCollection())[1]);
  window->UpdateLayout();
  auto about = Shown<Panels::AppAboutView>();
  ASSERT_TRUE(about);
  EXPECT_EQ(XamlReader::GetPart<TextBlock>(*about, "VersionText")->Text(), "Application ver: 9.4.0.0");

  settings->SelectedModel((*settings->MenuCollection())[2]);
  window->UpdateLayout();
  auto profile = Shown<Panels::UserSettingsView>();
  ASSERT_TRUE(profile);
  EXPECT_EQ(XamlReader::GetPart<TextBox>(*profile, "UserNameBox")->Text(), "anna_k");

  EXPECT_TRUE(Lumiva::Testing::TapCentre(*XamlReader::GetPart<Button>(*view, "CloseButton")));
  EXPECT_FALSE(settings->IsSettingControlVisible());
}

TEST_F(PreferencesViewTest, AnUnconfirmedLanguageChoiceLeavesTheLanguageInUseSelected) {
  auto languages = Shown<Panels::LanguagesView>();
  ASSERT_TRUE(languages);
  // The list raises the click, then applies the selection; the question is answered later.
  languages->LanguagesList()->ItemClick(languages->LanguagesList(), ItemClickEventArgs(Platform::Runtime::Value(std::string("German"))));
  languages->LanguagesList()->SelectedItem(Platform::Runtime::Value(std::string("German")));
  dispatcher->RunUntilIdle();
  // Answers the question without choosing a button. The queue runs before this so that the
  // question is up, and again afterwards so that the selection can go back from German to French.
  popup.Press(std::nullopt);
  dispatcher->RunUntilIdle();
  // A single popup shows that putting the selection back does not ask a second time.
  EXPECT_EQ(popup.Shown().size(), 1u);
  EXPECT_EQ(languages->LanguagesList()->SelectedItem().As<std::string>(), "French");
}

}  // namespace
