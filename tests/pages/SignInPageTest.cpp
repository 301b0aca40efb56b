/*
 * Drives the sign-in page through its real controls while a fake server answers the requests, and
 * checks both what the page shows and how many requests went out. The fixture launches the app
 * model on a new frame, navigates to the page and keeps hold of it; the tests then type, click or
 * press keys and run the dispatcher until the outcome can be seen. The sign-in handler reads the
 * fields `gate` and `accept` when a request arrives, so a test sets them before it starts the
 * sign-in. To look at the page in the middle of a request, a test holds the reply with a gate and
 * opens it before waiting for the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "AccountTesting.h"
#include "SignInPageTesting.h"
#include "pages/Views/ChangePasswordDialog.h"
#include "pages/Views/ForgotPasswordView.h"
#include "pages/Views/ImageAnimation.h"
#include "pages/Views/LoginRegisterView.h"
#include "pages/Views/LoginView.h"
#include "pages/Views/RegisterView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "platform/runtime/Type.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/text/PasswordBox.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "shell/LocalStorageManager.h"
#include "shell/ServiceLocator.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "shell/services/IDialogService.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/popups/PopupRoot.h"
#include "tests/support/Gate.h"
#include "tests/support/Taps.h"
#include "tests/support/LoadingIndicatorReader.h"

namespace {

using namespace Platform::UI;
using LumivaPro::Views::LoginRegisterView;
using Lumiva::Testing::RecordedRequest;

constexpr const char* kSignInPassword = "pw-signin-90";
constexpr const char* kSignIn = "/users/signin.json";
const std::string kUserReply = R"({"status":"success","id":"u90","username":"anna","key":"K-SIGNIN-90"})";

// The sign-in page in a launched shell, reached by navigation, over the fake backend.
class SignInPageTest : public Lumiva::Testing::AccountTest {
 protected:
  // The order matters: the base class comes first because its `server`, `log` and `dispatcher` are
  // used below, and the services are configured before the launch and the navigation that build
  // the page.
  void SetUp() override {
    AccountTest::SetUp();
    secrets.insert(secrets.end(), {kSignInPassword, "K-SIGNIN-90"});
    // Runs for each sign-in request and looks at the two fields at that moment. With no gate the
    // reply goes out at once; with `accept` false it is a 401 whose message the failure test
    // expects to find in the view model.
    server.Handle("POST", kSignIn, [this](const RecordedRequest&, httplib::Response& reply) {
      if (gate) gate->Wait();
      reply.status = accept ? 200 : 401;
      reply.set_content(accept ? kUserReply : R"({"status":"error","message":"Wrong password"})", "application/json");
    });
    Lumiva::Testing::UseShellServicesLoggingTo(log);
    // Clears a name left by an earlier test before the page is created. The remember-me test also
    // relies on this: the name it reads back can then only come from its own sign-in.
    AppModel::LocalStorageManager::RemoveValue("rememberMe");
    window = Window::Create({1024, 768});
    frame = std::make_shared<Frame>();
    ::AppModel::AppModel::CurrentModel()->Launch(frame);
    page = Lumiva::Testing::NavigateToSignInPage(*frame, *window, *dispatcher);
    // A fatal failure here makes gtest skip the test body, so the tests use `page` without
    // checking it for null. TearDown still runs, and its resets accept null pointers.
    ASSERT_TRUE(page);
  }
  // Opening the gate comes first, since a test stopped by a failed assertion may leave the handler
  // waiting on it. The dispatcher then finishes what the reply sets off while the page still
  // exists, and the page goes before the frame and the window.
  void TearDown() override {
    if (gate) gate->Open();
    dispatcher->RunUntilIdle();
    page.reset();
    frame.reset();
    window.reset();
    AccountTest::TearDown();
  }

  // Searches the sign-in form only. The registration form has parts with the same names, such as
  // "UserNameBox" and "PasswordBox", so tests look those up on `page->RegView()` instead.
  template <class T>
  std::shared_ptr<T> LoginPart(const char* name) const {
    return XamlReader::GetPart<T>(*page->LoginView(), name);
  }
  void Type(const std::string& userName, const std::string& password) {
    LoginPart<TextBox>("UserNameBox")->Text(userName);
    LoginPart<PasswordBox>("PasswordBox")->Password(password);
  }
  // Enter with the keyboard focus on `target`.
  void EnterOn(const std::shared_ptr<UIElement>& target) {
    // If the focus is refused, the assertion leaves only this helper, before a key is sent; the
    // calling test goes on with its next line.
    ASSERT_TRUE(window->Input().SetFocusedElement(target, FocusState::Keyboard));
    window->Input().KeyDown(VirtualKey::Enter);
    window->Input().KeyUp(VirtualKey::Enter);
  }
  int Opened() const {
    int count = 0;
    // The comparison adds 1 for a matching event and 0 for another, so the result is the total
    // since the log began, not since the last call.
    for (const auto& [name, parameters] : log->events) count += name == "registration_open_pc";
    return count;
  }
  bool OnLanding() const {
    return frame->Content().Is<std::shared_ptr<LumivaPro::Views::SinglePaneLandingView>>();
  }
  // Runs until the running sign-in has ended (on a failure) or left the page (on a success).
  void Settle() {
    // The condition already holds when no sign-in is running, so the sign-in must have been
    // started before this is called. The idle run afterwards handles work still queued at that
    // moment, before the caller checks the page.
    dispatcher->RunUntil([this] { return !page->LoginView()->IsSigningIn() || OnLanding(); });
    dispatcher->RunUntilIdle();
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<Frame> frame;
  std::shared_ptr<LoginRegisterView> page;
  // Null means that sign-in replies are not held. When set, the handler waits on it while the test
  // goes on.
  std::unique_ptr<Lumiva::Testing::Gate> gate;
  // Sign-ins are refused unless a test sets this before it submits the form.
  bool accept = false;
};

TEST_F(SignInPageTest, TheSignInFormShowsFirstOverTheSlideshowAndTheRegistrationFormIsCountedWhenShown) {
  EXPECT_EQ(page->LoginView()->Visibility(), Visibility::Visible);
  EXPECT_EQ(page->RegView()->Visibility(), Visibility::Collapsed);
  // Comparing whole vectors checks the order as well as the names: the slideshow begins with A2
  // and ends with A1.
  EXPECT_EQ(page->Animation()->AnimImages(),
            (std::vector<std::string>{"ms-appx:///Assets/LoginImages/A2.png", "ms-appx:///Assets/LoginImages/A3.png",
                                      "ms-appx:///Assets/LoginImages/A1.png"}));
  EXPECT_EQ(Opened(), 0) << "the collapsed form loaded with the page is not counted";

  // Gives the form something to lose; otherwise the empty name checked after the switch would not
  // show that a reset took place.
  Type("anna", kSignInPassword);
  // Dereferencing the new object gives an lvalue, which can bind to a non-const reference as a
  // plain temporary could not. The arguments live until the end of the statement.
  LoginPart<HyperlinkButton>("SignUpLink")->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  EXPECT_EQ(page->RegView()->Visibility(), Visibility::Visible);
  EXPECT_EQ(page->LoginView()->Visibility(), Visibility::Collapsed);
  // Passes for a name that has no value as well as for an empty one, as either counts as reset.
  EXPECT_EQ(page->LoginView()->LoginViewModel()->UserName().value_or(""), "") << "the sign-in form was reset";
  EXPECT_EQ(Opened(), 1);
  XamlReader::GetPart<Button>(*page->RegView(), "SignIn")->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  EXPECT_EQ(page->LoginView()->Visibility(), Visibility::Visible);
  // The count was 1 after the first switch. Going back to the sign-in form must add nothing, and
  // this second switch brings it to 2.
  LoginPart<HyperlinkButton>("SignUpLink")->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  EXPECT_EQ(Opened(), 2) << "once per switch to the form";
}

TEST_F(SignInPageTest, AFailedSignInGivesTheButtonBackAndEndsTheIndicator) {
  // In place before Enter is pressed, so that it is there when the sign-in shows the indicator.
  Lumiva::Testing::LoadingIndicatorReader indicator;
  // Held, or a quick refusal could end the sign-in before Enter has returned.
  gate = std::make_unique<Lumiva::Testing::Gate>();
  Type("anna", kSignInPassword);
  EnterOn(LoginPart<TextBox>("UserNameBox"));
  // The dispatcher has not run since Enter, so handling the key must itself have turned the button
  // off and shown the indicator.
  EXPECT_FALSE(LoginPart<Button>("LoginBtn")->IsEnabled());
  EXPECT_TRUE(indicator.IsShown());
  gate->Open();
  Settle();
  EXPECT_EQ(server.CountRequests(kSignIn), 1u);
  EXPECT_TRUE(LoginPart<Button>("LoginBtn")->IsEnabled());
  EXPECT_TRUE(LoginPart<Button>("GoogleBtn")->IsEnabled());
  EXPECT_FALSE(indicator.IsShown());
  // The hidden state alone would also fit an indicator that flashed up again; a count of 1 rules
  // that out.
  EXPECT_EQ(indicator.TimesShown(), 1);
  EXPECT_EQ(page->LoginView()->LoginViewModel()->ErrorMessage(), "Wrong password");
  EXPECT_FALSE(OnLanding());
}

TEST_F(SignInPageTest, EnterSendsNoSecondSignInWhileOneRunsInTheForgotPasswordBoxOrOnAFocusedButton) {
  // The closed gate keeps the first sign-in running, so the second Enter, in the other box,
  // arrives while it is still under way.
  gate = std::make_unique<Lumiva::Testing::Gate>();
  Type("anna", kSignInPassword);
  EnterOn(LoginPart<TextBox>("UserNameBox"));
  dispatcher->RunUntilIdle();
  EnterOn(LoginPart<PasswordBox>("PasswordBox"));
  EXPECT_TRUE(page->LoginView()->IsSigningIn());
  gate->Open();
  Settle();
  // Counted after Settle, when the first sign-in has ended. From here on the count stays 1 for the
  // rest of the test, so each later check for 1 means that nothing was added.
  EXPECT_EQ(server.CountRequests(kSignIn), 1u);

  LoginPart<HyperlinkButton>("ForgotPasswordLink")->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  // Lays out the panel opened by the click before a box inside it is given the focus.
  window->UpdateLayout();
  auto forgot = LoginPart<LumivaPro::Views::ForgotPasswordView>("ForgotPasswordView");
  EXPECT_EQ(forgot->Visibility(), Visibility::Visible);
  EnterOn(XamlReader::GetPart<TextBox>(*forgot, "UsernameOrEmailTextBox"));
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(page->LoginView()->IsSigningIn());
  EXPECT_EQ(server.CountRequests(kSignIn), 1u) << "Enter in the forgot-password box";

  EnterOn(LoginPart<Button>("GoogleBtn"));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(server.CountRequests(kSignIn), 1u) << "Enter on the focused Google button";
}

TEST_F(SignInPageTest, ASuccessfulSignInLeadsToTheLandingPageAndRemembersTheNameUsed) {
  // Set before the click because the handler chooses its reply when the request arrives.
  accept = true;
  LoginPart<ToggleSwitch>("RememberMe")->IsOn(true);
  Type("anna", kSignInPassword);
  LoginPart<Button>("LoginBtn")->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  Settle();
  EXPECT_TRUE(OnLanding());
  // SetUp removed this value, so finding "anna" here means that this sign-in stored the name.
  EXPECT_EQ(AppModel::LocalStorageManager::GetValue<std::string>("rememberMe"), "anna");
}

}  // namespace

namespace {

using Lumiva::Testing::OpenChangePasswordDialog;

TEST_F(SignInPageTest, TheChangePasswordDialogIsShownThroughItsKindWhileThePageIsLoadedAndEscapeKeepsItOpen) {
  auto dialogs = LumivaPro::ServiceLocator::Current()->GetService<Lumiva::Services::IDialogService>();
  // The result is kept rather than awaited here: the dialog stays open until its button is tapped
  // further down, and waiting now would hold the test before it got there.
  auto shown = dialogs->ShowAsync(std::string(LumivaPro::Network::ChangePasswordViewModel::DialogKind), {});
  dispatcher->RunUntilIdle();
  auto dialog = OpenChangePasswordDialog(*window);
  ASSERT_TRUE(dialog);
  window->Input().KeyDown(VirtualKey::Escape);
  window->Input().KeyUp(VirtualKey::Escape);
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(dialog->IsOpen()) << "Escape does not close it";

  // The dialog's buttons are searched by name through its whole tree, and the assertion below
  // stops the test if none matches.
  std::shared_ptr<Button> later;
  for (const auto& button : Lumiva::FrameworkElementExtensions::GetChildrenRecursive<Button>(dialog))
    if (button->Name() == "SecondaryButton") later = button;
  ASSERT_TRUE(later);
  EXPECT_TRUE(Lumiva::Testing::TapCentre(*later));
  // Waits for the pending call from above to complete, which ties the closing of the dialog to the
  // end of ShowAsync.
  Await(shown);
  EXPECT_FALSE(dialog->IsOpen());

  // Replaces the sign-in page in the frame. The layout pass and the idle run let that change take
  // full effect before the dialog is asked for again.
  frame->Navigate(Platform::Runtime::Type::Of<LumivaPro::Views::SinglePaneLandingView>());
  window->UpdateLayout();
  dispatcher->RunUntilIdle();
  // The call and the wait both stand inside the macro, so the exception is caught whether
  // ShowAsync throws at once or hands it over through its result.
  EXPECT_THROW(Await(dialogs->ShowAsync(std::string(LumivaPro::Network::ChangePasswordViewModel::DialogKind), {})),
               Platform::Runtime::InvalidOperationException)
      << "the kind goes with the page";
}

}  // namespace

namespace {

TEST_F(SignInPageTest, TheRegistrationAndResetButtonsAreOffWhileTheirRequestsRunAndSendOnce) {
  Lumiva::Testing::Gate held;
  server.Handle("POST", "/users/signup.json", [&held](const RecordedRequest&, httplib::Response& reply) {
    held.Wait();
    // No status is set, unlike in the sign-in handler, so the refusal is told by the JSON body
    // alone. Being refused also keeps the frame off the landing page, which is checked after the
    // presses.
    reply.set_content(R"({"status":"error","message":"Not now"})", "application/json");
  });
  auto press = [](const std::shared_ptr<Button>& button) {
    button->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  };
  // Two presses while the reply is held: the button is off meanwhile, and one request goes.
  auto pressTwiceWhileHeld = [&](const std::shared_ptr<Button>& button, Lumiva::Testing::Gate& gate, const char* path) {
    // The `gate` parameter hides the fixture field of that name, which holds sign-in replies only.
    // The idle run after this press lets the request start before the button is checked.
    press(button);
    dispatcher->RunUntilIdle();
    EXPECT_FALSE(button->IsEnabled()) << path;
    // Calls Click directly, so the press arrives although the button is off. The count is read
    // only after the reply has turned the button on again.
    press(button);
    gate.Open();
    dispatcher->RunUntil([&] { return button->IsEnabled(); });
    EXPECT_EQ(server.CountRequests(path), 1u);
  };

  LoginPart<HyperlinkButton>("SignUpLink")->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  auto form = page->RegView();
  XamlReader::GetPart<TextBox>(*form, "UserNameBox")->Text("anna");
  XamlReader::GetPart<TextBox>(*form, "NameBox")->Text("Anna K");
  XamlReader::GetPart<TextBox>(*form, "MailBox")->Text("anna@example.com");
  XamlReader::GetPart<PasswordBox>(*form, "PasswordBox")->Password(kSignInPassword);
  auto signUp = XamlReader::GetPart<Button>(*form, "Register");
  pressTwiceWhileHeld(signUp, held, "/users/signup.json");
  EXPECT_FALSE(OnLanding());

  // A second gate is needed because `held` is open by now and would let the reset reply through at
  // once.
  Lumiva::Testing::Gate resetHeld;
  server.Handle("POST", "/users/reset.json", [&resetHeld](const RecordedRequest&, httplib::Response& reply) {
    resetHeld.Wait();
    reply.set_content(R"({"status":"error","message":"Unknown"})", "application/json");
  });
  // The forgot-password link belongs to the sign-in form, which was collapsed by the switch to
  // registration, so the test goes back first.
  XamlReader::GetPart<Button>(*form, "SignIn")->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  LoginPart<HyperlinkButton>("ForgotPasswordLink")->Click(nullptr, *std::make_unique<RoutedEventArgs>());
  window->UpdateLayout();
  auto forgot = LoginPart<LumivaPro::Views::ForgotPasswordView>("ForgotPasswordView");
  XamlReader::GetPart<TextBox>(*forgot, "UsernameOrEmailTextBox")->Text("anna@example.com");
  auto reset = XamlReader::GetPart<Button>(*forgot, "ResetBtn");
  pressTwiceWhileHeld(reset, resetHeld, "/users/reset.json");

  press(XamlReader::GetPart<Button>(*forgot, "CloseBtn"));
  window->UpdateLayout();
  EXPECT_EQ(forgot->Visibility(), Visibility::Collapsed) << "the close button hides the panel";
}

}  // namespace
