/*
 * Drives the sign-in page's provider buttons from the press through the fake provider and the fake
 * backend's sign-in call, for Microsoft also through the change-password dialog, up to the landing
 * page. The fixture scripts both servers before it launches the shell and navigates to the page.
 * The tests then press a button, pump the dispatcher until the frame or the window shows the
 * expected state, and read the backend's recorded requests to see what was sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OAuthTesting.h"
#include "SignInPageTesting.h"
#include "pages/Views/ChangePasswordDialog.h"
#include "pages/Views/LoginRegisterView.h"
#include "pages/Views/LoginView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "platform/runtime/Type.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/text/PasswordBox.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "tests/support/Gate.h"
#include "tests/support/Taps.h"

namespace {

using namespace Platform::UI;
using LumivaPro::Network::NetworkType;
using LumivaPro::Views::LoginRegisterView;
using Lumiva::Testing::Fixture;
using Lumiva::Testing::RecordedRequest;

constexpr const char* kSocialNewPassword = "pw-social-page-90";
const std::string kSocialUserReply = R"({"status":"success","id":"u91","username":"anna","key":"K-SOCIAL-90"})";

// The sign-in page in a launched shell, over the fake backend and the fake providers, signed in
// through the test broker; the page's own dialog service shows the change-password dialog.
class SocialSignInPageTest : public Lumiva::Testing::OAuthTest {
 protected:
  void SetUp() override {
    OAuthTest::SetUp();
    secrets.insert(secrets.end(), {kSocialNewPassword, "K-SOCIAL-90"});
    // Pairs a provider's profile path with the name of its document in social.json: /ms/api/me is
    // answered from "live", although the backend hears of that provider as "microsoft".
    for (auto [path, document] : {std::pair{"/fb/api/me", "facebook"}, std::pair{"/gg/api/oauth2/v1/userinfo", "google"},
                                  std::pair{"/ms/api/me", "live"}}) {
      std::string body = Fixture("social.json", document);
      providerServer.Handle("GET", path, [body](const RecordedRequest&, httplib::Response& reply) {
        reply.set_content(body, "application/json");
      });
    }
    // One handler serves both paths and tells them apart by the captured pointer, which stays
    // valid because it points to a string literal.
    for (const char* path : {"/users/signin.json", "/users/update.json"})
      server.Handle("POST", path, [path](const RecordedRequest&, httplib::Response& reply) {
        reply.set_content(std::string(path) == "/users/signin.json" ? kSocialUserReply : R"({"status":"success"})",
                          "application/json");
      });
    Lumiva::Testing::UseShellServicesLoggingTo(log);
    window = Window::Create({1024, 768});
    frame = std::make_shared<Frame>();
    ::AppModel::AppModel::CurrentModel()->Launch(frame);
    ShowSignInPage();
  }
  void TearDown() override {
    // A test that stops at an ASSERT may leave the provider's authorization held; opening the gate
    // first lets it end while the queue is drained, before page, frame and window go. The gate is
    // null in tests that hold nothing back.
    if (gate) gate->Open();
    dispatcher->RunUntilIdle();
    page.reset();
    frame.reset();
    window.reset();
    OAuthTest::TearDown();
  }

  // The ASSERT leaves only this method, so a caller goes on with a null page; in SetUp, though,
  // the failure keeps googletest from running the test body.
  void ShowSignInPage() {
    page = Lumiva::Testing::NavigateToSignInPage(*frame, *window, *dispatcher);
    ASSERT_TRUE(page);
  }
  std::shared_ptr<Button> LoginButton(const char* name) const {
    return XamlReader::GetPart<Button>(*page->LoginView(), name);
  }
  // Raises Click directly instead of tapping the button on screen. The argument object lives to
  // the end of the full expression, so nothing may keep a reference to it after Click returns.
  void Press(const char* name) { LoginButton(name)->Click(nullptr, *std::make_unique<RoutedEventArgs>()); }
  bool OnLanding() const { return frame->Content().Is<std::shared_ptr<LumivaPro::Views::SinglePaneLandingView>>(); }
  std::shared_ptr<LumivaPro::Views::ChangePasswordDialog> OpenDialog() const {
    return Lumiva::Testing::OpenChangePasswordDialog(*window);
  }
  // The provider named in the last sign-in the backend was asked for.
  std::string LastProvider() const {
    // Later requests overwrite earlier ones, so the newest wins; without any sign-in request the
    // result is empty.
    std::string provider;
    for (const auto& request : server.Requests())
      if (request.Path == "/users/signin.json") provider = request.Field("provider").value_or("");
    return provider;
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<Frame> frame;
  std::shared_ptr<LoginRegisterView> page;
  std::unique_ptr<Lumiva::Testing::Gate> gate;
};

TEST_F(SocialSignInPageTest, TheFacebookAndGoogleButtonsSignInAndLeadToTheLandingPage) {
  struct Row {
    const char* button;
    const char* provider;
  };
  for (const auto& row : {Row{"FacebookBtn", "facebook"}, Row{"GoogleBtn", "google"}}) {
    SCOPED_TRACE(row.button);
    // Without a sign-out and a new page the second row would start with the first row's user and
    // the landing page already showing, and the wait below would end at once.
    tandem->User(nullptr);
    ShowSignInPage();
    Press(row.button);
    dispatcher->RunUntil([&] { return OnLanding(); });
    EXPECT_TRUE(OnLanding());
    EXPECT_EQ(LastProvider(), row.provider);
    EXPECT_TRUE(tandem->IsRegistered());
  }
  EXPECT_EQ(OpenDialog(), nullptr) << "only the Microsoft account asks for a password";
  EXPECT_TRUE(fake.Complaints().empty());
}

TEST_F(SocialSignInPageTest, TheMicrosoftSignInShowsThePagesDialogAndLandsOnceThePasswordIsSet) {
  Press("MicrosoftBtn");
  // Landing ends the wait as well, so a sign-in that skips the dialog fails at the ASSERT below
  // instead of being waited for.
  dispatcher->RunUntil([&] { return OpenDialog() != nullptr || OnLanding(); });
  auto dialog = OpenDialog();
  ASSERT_TRUE(dialog) << "the dialog of the kind the page registered";
  EXPECT_FALSE(OnLanding()) << "the sign-in waits for the dialog";
  window->UpdateLayout();
  for (const char* box : {"PasswordBox", "ConfirmPasswordBox"})
    XamlReader::GetPart<PasswordBox>(*dialog, box)->Password(kSocialNewPassword);

  std::shared_ptr<Button> save;
  for (const auto& button : Lumiva::FrameworkElementExtensions::GetChildrenRecursive<Button>(dialog))
    if (button->Name() == "PrimaryButton") save = button;
  ASSERT_TRUE(save);
  EXPECT_TRUE(Lumiva::Testing::TapCentre(*save));
  dispatcher->RunUntil([&] { return OnLanding(); });
  EXPECT_TRUE(OnLanding());
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_EQ(LastProvider(), "microsoft");
  RecordedRequest update;
  // Keeps the last update request; had none been sent, the password field would be missing and the
  // comparison would fail.
  for (const auto& request : server.Requests())
    if (request.Path == "/users/update.json") update = request;
  EXPECT_EQ(update.Field("password"), kSocialNewPassword);
}

TEST_F(SocialSignInPageTest, WhileASocialSignInRunsTheButtonsAreOffAndEnterSignsNobodyIn) {
  gate = std::make_unique<Lumiva::Testing::Gate>();
  fake.authorizeGate = gate.get();
  Press("GoogleBtn");
  // With authorization held back the sign-in cannot finish, so pumping to idle leaves it half done
  // and IsSigningIn true.
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(page->LoginView()->IsSigningIn());
  for (const char* name : {"LoginBtn", "FacebookBtn", "GoogleBtn", "MicrosoftBtn"})
    EXPECT_FALSE(LoginButton(name)->IsEnabled()) << name;

  // Both fields are filled so that Enter has a name and a password to sign in with; if no request
  // follows, the running sign-in is the reason, not empty boxes.
  XamlReader::GetPart<TextBox>(*page->LoginView(), "UserNameBox")->Text("anna");
  XamlReader::GetPart<PasswordBox>(*page->LoginView(), "PasswordBox")->Password(kSocialNewPassword);
  auto box = XamlReader::GetPart<TextBox>(*page->LoginView(), "UserNameBox");
  ASSERT_TRUE(window->Input().SetFocusedElement(box, FocusState::Keyboard));
  window->Input().KeyDown(VirtualKey::Enter);
  window->Input().KeyUp(VirtualKey::Enter);
  // Gives a sign-in started by Enter the chance to get going before the gate opens; it would raise
  // the count below from 1 to 2.
  dispatcher->RunUntilIdle();

  gate->Open();
  dispatcher->RunUntil([&] { return OnLanding(); });
  EXPECT_TRUE(OnLanding());
  EXPECT_EQ(server.CountRequests("/users/signin.json"), 1u) << "only the Google sign-in reached the backend";
  EXPECT_EQ(LastProvider(), "google");
}

}  // namespace
