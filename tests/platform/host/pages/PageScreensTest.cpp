#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "NetworkTesting.h"
#include "SignInPageTesting.h"
#include "TestPictures.h"
#include "pages/Views/ApplicationSettingsView.h"
#include "pages/Views/ImageAnimation.h"
#include "pages/Views/LoginRegisterView.h"
#include "pages/Views/LoginView.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/navigation/Frame.h"
#include "shell/AppModel.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "strings/AppResources.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/GlobalSlots.h"

namespace {

using namespace std::chrono_literals;
using Platform::Graphics::Testing::MatchesGolden;

// The first pages a person sees, as the desktop shows them, against their golden pictures (one
// per scale). Text is laid out in the English texts, and the pointer rests where nothing reacts.
class PageScreensTest : public Lumiva::Testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    MoveTo(1279, 719);
    previousOverride = Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride();
    previousCulture = LocalizeRes::Resources::AppResources::Culture();
    LocalizeRes::Resources::AppResources::Culture("en-US");
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    log = Lumiva::Testing::FakeLogService::Install();
    Lumiva::Testing::InitAppModel();
    Lumiva::Testing::UseShellServicesLoggingTo(log);
  }
  void TearDown() override {
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride(previousOverride);
    LocalizeRes::Resources::AppResources::Culture(previousCulture);
    DesktopTest::TearDown();
  }

  std::shared_ptr<LumivaPro::Views::LoginRegisterView> SignInPage() {
    frame = std::make_shared<Platform::UI::Frame>();
    ::AppModel::AppModel::CurrentModel()->Launch(frame);
    auto shown = Lumiva::Testing::NavigateToSignInPage(*frame, *window, *dispatcher);
    EXPECT_TRUE(shown);
    return shown;
  }
  std::string Named(const std::string& screen) const { return screen + "_x" + std::to_string(Scale()); }

  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
  std::shared_ptr<Platform::UI::Frame> frame;
  std::string previousOverride;
  std::optional<std::string> previousCulture;
};

TEST_F(PageScreensTest, TheSignInPageHalfwayThroughTheSlideshowsFirstFade) {
  auto page = SignInPage();
  ASSERT_TRUE(page);
  dispatcher->AdvanceTime(LumivaPro::Views::ImageAnimation::Interval + 500ms);
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_sign_in")));
}

TEST_F(PageScreensTest, TheRegistrationFormOnceFadedIn) {
  auto page = SignInPage();
  ASSERT_TRUE(page);
  Platform::UI::XamlReader::GetPart<Platform::UI::HyperlinkButton>(*page->LoginView(), "SignUpLink")
      ->Click(nullptr, *std::make_unique<Platform::UI::RoutedEventArgs>());
  // The form fades in.
  dispatcher->AdvanceTime(1s);
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_registration")));
}

TEST_F(PageScreensTest, TheLanguagePanelOfThePreferences) {
  auto settings = std::make_shared<Lumiva::ViewModels::ApplicationSettingsViewModel>(
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
  settings->IsSettingControlVisible(true);
  auto view = LumivaPro::Views::ApplicationSettingsView::Create();
  view->ViewModel(settings);
  window->Content(view);
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_languages")));
}

}  // namespace
