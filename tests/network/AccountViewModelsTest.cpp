#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OAuthTesting.h"
#include "network/forms/ChangePasswordViewModel.h"
#include "network/forms/ForgotPasswordViewModel.h"
#include "network/forms/LoginViewModel.h"
#include "network/forms/RegisterViewModel.h"
#include "network/oauth/SocialAccountsManager.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "shell/LocalStorageManager.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "tests/support/ConfirmationButtons.h"
#include "tests/support/LoadingIndicatorReader.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/RecordingDialogService.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::Fixture;
using Lumiva::Testing::RecordedRequest;
using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;
using Platform::Runtime::Value;
using Platform::UI::ContentDialogButtonClickEventArgs;
using Platform::UI::ContentDialogClosingEventArgs;
using Platform::UI::ContentDialogResult;

namespace {

constexpr const char* FormPassword = "pw-secret-41";
constexpr const char* NewPassword = "new-secret-41";
// The key in this reply is also listed in `secrets`, and the password change must send it back as
// its x-api-key header.
const std::string FormUserReply = R"({"status":"success","id":"u5","username":"anna","key":"K-FORMS-5"})";

// Counts the changes a model raised on another thread than the one that made the recorder (the
// test's user-interface thread); replies arrive on pool threads.
class ForeignChanges {
 public:
  // The thread is noted here, at construction, so the recorder has to be made on the test's own
  // thread. Tests make it after filling in the form and before awaiting the action, so that the
  // action's changes are the ones it watches.
  explicit ForeignChanges(Platform::Runtime::INotifyPropertyChanged& model) : model_(model) {
    token_ = model.PropertyChanged().add([this, ui = std::this_thread::get_id()](const auto&, const auto&) {
      if (std::this_thread::get_id() != ui) ++count;
    });
  }
  // The handler holds `this`, so it has to be removed before the recorder goes. The model is held
  // by reference and must outlive the recorder, which is why tests declare the form first.
  ~ForeignChanges() { model_.PropertyChanged().remove(token_); }
  // Atomic because the handler adds to it on the thread that raised the change while the test
  // reads it on its own.
  std::atomic<int> count = 0;

 private:
  Platform::Runtime::INotifyPropertyChanged& model_;
  Platform::Runtime::EventToken token_{};
};

// What the sign-in form says on the bus.
class BusRecorder {
 public:
  explicit BusRecorder(Lumiva::Services::IMessageService& bus) {
    bus.Subscribe<LoginViewModel, LoginStateEventArgs>(
        target_, [this, ui = std::this_thread::get_id()](const std::shared_ptr<LoginViewModel>&, const std::string& key,
                                                         const std::shared_ptr<LoginStateEventArgs>& result) {
          heard.emplace_back(key, result);
          if (std::this_thread::get_id() != ui) ++elsewhere;
        });
  }
  std::vector<std::pair<std::string, std::shared_ptr<LoginStateEventArgs>>> heard;
  // Messages that came on another thread than the recorder's.
  int elsewhere = 0;

 private:
  std::shared_ptr<int> target_ = std::make_shared<int>(0);
};

// The account forms in a launched window over the fake backend and providers, with the shell's
// own confirmation popup, a recorded dialog service and one message bus.
class AccountViewModelsTest : public Lumiva::Testing::OAuthTest {
 protected:
  // The base comes first because it prepares the account world that the rest builds on. The window
  // exists before Launch gets its frame, and the last step lets work queued by the launch finish
  // before a test starts. `secrets` is extended, not assigned, to keep what is already listed.
  void SetUp() override {
    OAuthTest::SetUp();
    secrets.insert(secrets.end(), {FormPassword, NewPassword, "K-FORMS-5"});
    Lumiva::Controls::ConfirmActionPopup::SetPresenter(nullptr);
    window = Platform::UI::Window::Create({400, 300});
    ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
    UseDialogs(dialogs);
    dispatcher->RunUntilIdle();
  }
  // Queued work runs out while the window still exists, and the window goes before the base takes
  // its world down.
  void TearDown() override {
    dispatcher->RunUntilIdle();
    window.reset();
    OAuthTest::TearDown();
  }

  // The locator's dialog service: `fake`, or the shell's own with nothing registered.
  void UseDialogs(const std::shared_ptr<Lumiva::Testing::RecordingDialogService>& fake) {
    // The collection starts empty, so the log has to be put in again beside the dialogs; Logged()
    // and Registrations() read that same log.
    Platform::Runtime::ServiceCollection services;
    services.AddSingleton<LumivaPro::Analytics::Services::ILogService>(log);
    if (fake) fake->AddTo(services);
    LumivaPro::ServiceLocator::Configure(services);
    LumivaPro::ServiceLocator::DisposeCurrent();
  }

  void Backend(const std::string& path, int status, std::string body) {
    // Status and body are captured by copy because the handler runs long after this call has
    // returned. Tests call this again for the same path to change the reply, and count on the
    // latest one being used.
    server.Handle("POST", path, [status, body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }
  // Points the backend at a server that drops every connection in the middle of its reply.
  void DropConnections() {
    // From here on requests reach `dropping` instead of `server`, so a count that must include
    // them adds both servers. The change lasts until the backend is set again, which the table
    // loops do after every row.
    backend.reset();
    backend.emplace(folders.Local(), dropping.BaseUrl() + "/");
  }
  // The provider's user information for the Google and Microsoft sign-ins.
  void Profiles() {
    for (auto [path, document] : {std::pair{"/gg/api/oauth2/v1/userinfo", "google"}, std::pair{"/ms/api/me", "live"}}) {
      std::string body = Fixture("social.json", document);
      providerServer.Handle("GET", path, [body](const RecordedRequest&, httplib::Response& reply) {
        reply.set_content(body, "application/json");
      });
    }
  }
  std::size_t Requests(const std::string& path) const { return server.CountRequests(path); }
  // The "registration_done_pc" events, each as "key=value;" for every parameter in order.
  std::vector<std::string> Registrations() const {
    std::vector<std::string> found;
    for (const auto& [name, parameters] : log->events) {
      if (name != "registration_done_pc") continue;
      std::string text;
      // A sign-in with a password, for example, becomes "provider=None;action=login;", so one
      // string comparison covers names, values and order.
      for (const auto& [key, value] : parameters) text += key + "=" + value.As<std::string>() + ";";
      found.push_back(text);
    }
    return found;
  }
  // Searches everything recorded since the test began. The loops clear the events but not these
  // records, so a line written in an early row can still be found after the last one.
  bool Logged(const std::string& text) const {
    for (const auto& line : log->records)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  template <class T>
  std::shared_ptr<T> Make() {
    return std::make_shared<T>(services);
  }

  std::shared_ptr<Lumiva::Services::MessageService> bus = std::make_shared<Lumiva::Services::MessageService>();
  // Members are initialised in the order they are declared, so `bus` has to stay above this line.
  std::shared_ptr<Lumiva::Services::CommonServices> services = std::make_shared<Lumiva::Services::CommonServices>(bus);
  std::shared_ptr<Lumiva::Testing::RecordingDialogService> dialogs =
      std::make_shared<Lumiva::Testing::RecordingDialogService>();
  // The header promises 500 bytes but 10 follow before the connection closes. The client therefore
  // sees status 200 and an incomplete body, so a model that looked at the status alone would take
  // it for a success.
  Lumiva::Testing::RawHttpServer dropping{[](const Lumiva::Testing::RawExchange&) {
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n{\"status\":");
  }};
  std::shared_ptr<Platform::UI::Window> window;
};

TEST_F(AccountViewModelsTest, SignInLeavesOneLineForEveryOutcome) {
  struct Row {
    const char* name;
    std::optional<std::string> userName;
    std::string password;
    std::function<void()> world;
    std::string text;
    bool success;
  };
  const std::string wrong = "Something went wrong, please try again.";
  // A user name that was not set and an empty one give the same text, and "neither" shows that the
  // user name is checked before the password. A refusal without a message and a dropped connection
  // share the general text, while having no network has its own.
  const std::vector<Row> rows = {
      {"no user name", std::nullopt, FormPassword, [] {}, "Username field cannot be empty.", false},
      {"empty user name", "", FormPassword, [] {}, "Username field cannot be empty.", false},
      {"no password", "anna", "", [] {}, "Password field cannot be empty", false},
      {"neither", std::nullopt, "", [] {}, "Username field cannot be empty.", false},
      {"refused with a message", "anna", FormPassword,
       [&] { Backend("/users/signin.json", 401, R"({"status":"error","message":"Wrong password"})"); },
       "Wrong password", false},
      {"refused without one", "anna", FormPassword,
       [&] { Backend("/users/signin.json", 401, R"({"status":"error","reason":"bad"})"); }, wrong, false},
      {"no interface", "anna", FormPassword, [] { NetworkInformation::SetOverride(NetworkConnectivityLevel::None); },
       "A network error occurred", false},
      {"dropped connection", "anna", FormPassword, [&] { DropConnections(); }, wrong, false},
      {"signed in", "anna", FormPassword, [&] { Backend("/users/signin.json", 200, FormUserReply); }, "", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new recorder and cleared events let a row count from nothing. The log's records stay,
    // because the check after the loop looks for the line left by the dropped connection.
    BusRecorder recorder(*bus);
    log->events.clear();
    row.world();
    auto form = Make<LoginViewModel>();
    form->UserName(row.userName);
    form->Password(row.password);
    ForeignChanges foreign(*form);
    // Both servers keep their requests across rows, so the total is taken before signing in and
    // compared afterwards.
    const auto sent = server.Requests().size() + dropping.Requests().size();
    EXPECT_EQ(Await(form->SignIn()), row.success);
    EXPECT_EQ(foreign.count, 0);
    EXPECT_EQ(form->ErrorMessage(), row.text);
    EXPECT_EQ(form->ErrorMessageVisibility(), !row.text.empty());
    // The word "field" picks out the rows refused by the form's own checks, four in this table. A
    // new row of that kind whose text lacks the word would skip the check that nothing was sent.
    if (row.text.find("field") != std::string::npos) {
      EXPECT_EQ(server.Requests().size() + dropping.Requests().size(), sent) << "nothing sent";
    }
    if (row.success) {
      ASSERT_EQ(recorder.heard.size(), 1u);
      EXPECT_EQ(recorder.heard[0].first, "Logged In");
      EXPECT_EQ(recorder.elsewhere, 0);
      EXPECT_TRUE(recorder.heard[0].second->Success);
      EXPECT_EQ(Registrations(), std::vector<std::string>{"provider=None;action=login;"});
    } else {
      EXPECT_TRUE(recorder.heard.empty());
      EXPECT_TRUE(Registrations().empty());
    }
    // Undoes what the row changed. Without it, "no interface" would leave the network down, and
    // "dropped connection" would then report a network error instead of its own text.
    NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
    backend.reset();
    backend.emplace(folders.Local(), server.BaseUrl() + "/");
  }
  EXPECT_TRUE(Logged("crash:")) << "the dropped connection was logged";
}

TEST_F(AccountViewModelsTest, SignUpTurnsEachReasonIntoItsText) {
  struct Row {
    const char* name;
    std::function<void()> world;
    std::string text;
    bool success;
  };
  // Builds a row's world from a reason: refused("moon_phase") answers 409 with
  // {"status":"error","reason":"moon_phase"}. The pointer is copied into the inner function, which
  // is sound for the string literals used here because they live as long as the program.
  auto refused = [&](const char* reason) {
    return [this, reason] {
      Backend("/users/signup.json", 409, std::string(R"({"status":"error","reason":")") + reason + "\"}");
    };
  };
  const std::string other = "Something went wrong. Please, try again.";
  const std::vector<Row> rows = {
      {"email format", refused("email_format_incorrect"), "Please enter a valid email address.", false},
      {"password format", refused("password_format_incorrect"),
       "Your password must be at least 6 characters long.Please try another.", false},
      {"email taken", refused("email_already_exist"),
       "The email address already exists. Please use a different email address", false},
      {"user name taken", refused("username_already_exist"),
       "The username already exists. Please use a different username", false},
      {"unknown reason", refused("moon_phase"), other, false},
      {"no response", [&] { DropConnections(); }, other, false},
      {"no interface", [] { NetworkInformation::SetOverride(NetworkConnectivityLevel::None); },
       "Please check your internet connection", false},
      {"signed up", [&] { Backend("/users/signup.json", 200, FormUserReply); }, "", true},
  };
  // Replies set by earlier rows stay on `server`. A row therefore sets its own, as the refusals
  // and the success do, or keeps the request from getting there, as the other two do.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    log->events.clear();
    row.world();
    auto form = Make<RegisterViewModel>();
    form->Name("Anna");
    form->UserName("anna");
    form->MailAddress("anna@example.org");
    form->Password(FormPassword);
    ForeignChanges foreign(*form);
    EXPECT_EQ(Await(form->SignUp()), row.success);
    EXPECT_EQ(foreign.count, 0);
    EXPECT_EQ(form->Message(), row.text);
    // The event must appear once for the accepted form and not at all for a refused one, so a
    // failed attempt is not counted as a registration.
    EXPECT_EQ(Registrations(), row.success ? std::vector<std::string>{"provider=None;action=sign_up;"} : std::vector<std::string>{});
    NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
    backend.reset();
    backend.emplace(folders.Local(), server.BaseUrl() + "/");
  }
}

TEST_F(AccountViewModelsTest, SignUpNeedsAllButTheNameAndHintsAtShortPasswords) {
  Backend("/users/signup.json", 200, FormUserReply);
  auto form = Make<RegisterViewModel>();
  form->UserName("anna");
  form->Password(FormPassword);
  EXPECT_FALSE(Await(form->SignUp())) << "no e-mail";
  EXPECT_EQ(form->Message(), "Please fill in all the required fields");
  EXPECT_EQ(Requests("/users/signup.json"), 0u);
  // The markers describe the last attempt. The name is marked empty although it is not required,
  // and it stays marked after the attempt that succeeds, whereas the e-mail marker is cleared by
  // then.
  EXPECT_TRUE(form->IsEmailEmpty());
  EXPECT_TRUE(form->IsNameEmpty());
  EXPECT_FALSE(form->IsUserNameEmpty());
  EXPECT_FALSE(form->IsPasswordEmpty());

  form->MailAddress("anna@example.org");
  EXPECT_TRUE(Await(form->SignUp())) << "the name is not required";
  EXPECT_EQ(Requests("/users/signup.json"), 1u);
  EXPECT_TRUE(form->IsNameEmpty());
  EXPECT_FALSE(form->IsEmailEmpty());

  // Listening starts after both sign-ups, so the list holds just the changes made by the passwords
  // below.
  std::vector<std::string> changes;
  form->PropertyChanged().add([&](const auto&, const auto& args) { changes.push_back(args.PropertyName()); });
  // The hint shows for one to five characters. "ééééé" is five characters but ten bytes in UTF-8,
  // so the hint proves that characters are counted. The second "" equals the value already there
  // and raises nothing, which leaves four changes of two names each, eight entries in all.
  for (auto [password, hint] : {std::pair{"12345", true}, std::pair{"123456", false}, std::pair{"ééééé", true},
                                std::pair{"", false}, std::pair{"", false}}) {
    form->Password(password);
    EXPECT_EQ(form->IsPassValidVisible(), hint) << password;
  }
  EXPECT_EQ(changes, (std::vector<std::string>{"Password", "IsPassValidVisible", "Password", "IsPassValidVisible",
                                               "Password", "IsPassValidVisible", "Password", "IsPassValidVisible"}))
      << "a change only when the value changes";
  form->Password("123");
  EXPECT_TRUE(Await(form->SignUp())) << "a short password is still sent";
  EXPECT_EQ(Requests("/users/signup.json"), 2u);
}

TEST_F(AccountViewModelsTest, TheRememberedUserNameStartsTheNextForm) {
  EXPECT_EQ(Make<LoginViewModel>()->UserName(), std::nullopt) << "nothing remembered";
  // An empty name is remembered as such: the next form starts with "" and not with nullopt, which
  // stands for nothing remembered.
  for (std::string name : {"user1", ""}) {
    auto form = Make<LoginViewModel>();
    form->UserName(name);
    form->RememberMe();
    EXPECT_EQ(Make<LoginViewModel>()->UserName(), name);
  }
  // This form starts from the "" that the loop's last round remembered, so remembering it
  // untouched stores "" again.
  auto untouched = Make<LoginViewModel>();
  untouched->RememberMe();
  EXPECT_EQ(AppModel::LocalStorageManager::GetValue<std::string>("rememberMe"), "");
}

TEST_F(AccountViewModelsTest, ResetClearsExactlyTheFormsFields) {
  auto login = Make<LoginViewModel>();
  login->UserName("anna");
  login->Password(FormPassword);
  Await(login->SignIn());  // refused: nothing answers at the backend
  login->IsForgotPassword(true);
  // The text is kept to show that Reset hides the message without erasing it. The assertion that
  // it is not empty gives the later comparison its meaning.
  const std::string error = login->ErrorMessage();
  ASSERT_FALSE(error.empty());
  login->Reset();
  EXPECT_EQ(login->UserName(), "");
  EXPECT_EQ(login->Password(), "");
  EXPECT_FALSE(login->ErrorMessageVisibility());
  EXPECT_EQ(login->ErrorMessage(), error);
  EXPECT_TRUE(login->IsForgotPassword());

  auto signUp = Make<RegisterViewModel>();
  signUp->Name("Anna");
  signUp->UserName("anna");
  // Three characters turn the hint on, so finding it off later shows that Reset did it. The
  // missing e-mail makes the sign-up fail and sets both a message and a marker: the message must
  // go, the marker must stay.
  signUp->Password("123");
  EXPECT_FALSE(Await(signUp->SignUp()));
  signUp->Reset();
  EXPECT_EQ(signUp->Name(), "");
  EXPECT_EQ(signUp->UserName(), "");
  EXPECT_EQ(signUp->Password(), "");
  EXPECT_EQ(signUp->MailAddress(), "");
  EXPECT_EQ(signUp->Message(), "");
  EXPECT_FALSE(signUp->IsPassValidVisible()) << "through the password's setter";
  EXPECT_TRUE(signUp->IsEmailEmpty()) << "the markers stay";
}

TEST_F(AccountViewModelsTest, TheForgotPasswordPanelShowsEachOutcomeInItsColour) {
  using Platform::UI::Color;
  const Color red = Color::FromArgb(255, 255, 0, 0), green = Color::FromArgb(255, 0, 255, 0);
  const std::string wrong = "Something went wrong, please try again.";
  struct Row {
    const char* name;
    std::string address;
    std::function<void()> world;
    Color colour;
    std::string text;
    std::size_t requests;
  };
  // The returned function runs later, inside the loop, when the parameters of this call are gone,
  // so it keeps its own copies of status and body.
  auto reply = [this](int status, std::string body) { return [=, this] { Backend("/users/reset.json", status, body); }; };
  // The HTTP status decides first. "No such user" is shown when it comes with status 200, but the
  // same body with 404 gives the general text. The sign-in form differs here: it shows the
  // server's message even from a 401.
  const std::vector<Row> rows = {
      {"empty", "", [] {}, red, "Email Address field cannot be empty", 0},
      {"accepted", "anna@example.org", reply(200, R"({"status":"success","message":"sent"})"), green,
       "Password reset request was successful! Please check your email to reset your password.", 1},
      {"refused with a message", "anna@example.org", reply(200, R"({"status":"error","message":"No such user"})"), red,
       "No such user", 1},
      {"refused without one", "anna@example.org", reply(200, R"({"status":"error","message":""})"), red, wrong, 1},
      {"4xx with a message", "anna@example.org", reply(404, R"({"status":"error","message":"No such user"})"), red,
       wrong, 1},
      {"4xx without one", "anna@example.org", reply(404, R"({"status":"error"})"), red, wrong, 1},
      {"dropped connection", "anna@example.org", [&] { DropConnections(); }, red, wrong, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.world();
    // The reset requests and those to the dropping server are added up before and after, so one
    // expected number fits a row whichever server it reaches.
    const auto before = Requests("/users/reset.json") + dropping.Requests().size();
    auto panel = Make<ForgotPasswordViewModel>();
    panel->EmailAddress(row.address);
    ForeignChanges foreign(*panel);
    Await(panel->ResetPassword());
    EXPECT_EQ(foreign.count, 0);
    EXPECT_EQ(panel->Message(), row.text);
    // An assertion, because the next line goes through the pointer.
    ASSERT_TRUE(panel->MessageColor());
    EXPECT_EQ(panel->MessageColor()->Color(), row.colour);
    EXPECT_EQ(Requests("/users/reset.json") + dropping.Requests().size() - before, row.requests);
    backend.reset();
    backend.emplace(folders.Local(), server.BaseUrl() + "/");
  }
  EXPECT_TRUE(Logged("crash:")) << "the dropped connection was logged";
}

TEST_F(AccountViewModelsTest, ClosingThePanelHidesItOnTheLiveSignInFormOnly) {
  auto form = Make<LoginViewModel>();
  auto panel = Make<ForgotPasswordViewModel>();
  form->IsForgotPassword(true);
  panel->EmailAddress("anna@example.org");
  // The panel and the form are not handed to each other; what they have in common here is the
  // `services` object that Make passes to both. Closing also empties the panel's own fields.
  panel->Close();
  EXPECT_FALSE(form->IsForgotPassword());
  EXPECT_EQ(panel->EmailAddress(), "");
  EXPECT_EQ(panel->Message(), "");

  form->IsForgotPassword(true);
  // Once unsubscribed, the form must ignore the panel's closing, so its flag stays as set. Dispose
  // has to have the same effect, which the last part checks on a new form.
  form->UnSubscribe();
  panel->Close();
  EXPECT_TRUE(form->IsForgotPassword());

  auto disposed = Make<LoginViewModel>();
  disposed->IsForgotPassword(true);
  disposed->Dispose();
  panel->Close();
  EXPECT_TRUE(disposed->IsForgotPassword());
}

TEST_F(AccountViewModelsTest, OfflineTheSocialButtonsAskForANetworkAndShowNoIndicator) {
  // The reader is made before the sign-in starts, so an indicator shown even briefly would be
  // counted.
  Lumiva::Testing::LoadingIndicatorReader indicator;
  NetworkInformation::SetOverride(NetworkConnectivityLevel::LocalAccess);
  auto form = Make<LoginViewModel>();
  auto signIn = form->Google();
  auto question = Lumiva::Testing::OpenConfirmation();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->TitleText,
            "This application requires network access. Enable mobile network or Wi-Fi to use this feature.");
  // The sign-in is held up by the open question. Confirming it does not change the network, so the
  // sign-in then ends with false and the provider is not contacted.
  EXPECT_FALSE(signIn.IsCompleted());
  ASSERT_TRUE(Lumiva::Testing::PressConfirmationButton(Lumiva::Testing::ConfirmationButton::Confirm));
  EXPECT_FALSE(Await(signIn));
  EXPECT_EQ(indicator.TimesShown(), 0);
  EXPECT_TRUE(providerServer.Requests().empty());
}

TEST_F(AccountViewModelsTest, TheIndicatorGoesAfterEverySocialSignIn) {
  Profiles();
  struct Row {
    const char* name;
    std::function<void()> world;
    bool success;
  };
  const std::vector<Row> rows = {
      {"signed in", [&] { Backend("/users/signin.json", 200, FormUserReply); }, true},
      {"refused", [&] { Backend("/users/signin.json", 404, R"({"status":"error","reason":"wrong_token"})"); }, false},
      {"failed", [] { Platform::Net::WebAuthenticationBroker::Register(nullptr); }, false},
  };
  // The "failed" row takes the web authentication broker away and the loop does not put it back,
  // so that row has to stay last.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Drops the user left by the row before, so that a success in this row comes from its own
    // sign-in.
    tandem->User(nullptr);
    row.world();
    Lumiva::Testing::LoadingIndicatorReader indicator;
    auto signIn = Make<LoginViewModel>()->SocialMedia(NetworkType::Google);
    // A sign-in without a broker ends before it returns; the others wait for the provider.
    EXPECT_EQ(indicator.IsShown(), !signIn.IsCompleted());
    EXPECT_EQ(indicator.Position(), AppModel::LoadingState::Center);
    EXPECT_EQ(Await(signIn), row.success);
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_EQ(indicator.TimesShown(), 1);
    // No request for the indicator may be left open, since one that was would keep it on screen
    // for whatever comes next.
    EXPECT_EQ(indicator.OpenRequests(), 0u);
  }
  EXPECT_TRUE(dialogs->Shown().empty()) << "only the Microsoft account asks for a password";
}

// The tests make the view model themselves, and Press connects it with the dialog that the
// recording service holds open.
class ChangePasswordTest : public AccountViewModelsTest {
 protected:
  // Plays the dialog that the pages show: the change button (primary) or the close button
  // (secondary) raises its event and waits for its deferrals; then, unless it was cancelled, the
  // closing comes with the button's result (None for Escape). A closing nobody cancelled closes
  // the dialog that the recording service holds open. True when the dialog closed.
  bool Press(ChangePasswordViewModel& dialog, ContentDialogResult button) {
    if (button != ContentDialogResult::None) {
      ContentDialogButtonClickEventArgs click;
      if (button == ContentDialogResult::Primary) {
        // The handler is started first, so that it can take its deferral, and then both the
        // deferrals and the handler's task are awaited. Reading Cancel before that could miss a
        // refusal that arrives with the server's reply.
        auto running = dialog.ChangePasswordClick(nullptr, click);
        Await(click.WhenDeferralsCompleted());
        Await(running);
      } else {
        dialog.Closing(nullptr, click);
        Await(click.WhenDeferralsCompleted());
      }
      // A cancelled click ends here, so the view model sees no closing event, just as when a
      // dialog stays open.
      if (click.Cancel()) return false;
    }
    ContentDialogClosingEventArgs closing(button);
    dialog.ChangePasswordDialog_Closing(nullptr, closing);
    if (closing.Cancel()) return false;
    // The button's number becomes the dialog's result and ends the wait of the code that showed
    // it.
    return dialogs->Close(Value(static_cast<int>(button)));
  }

  // Signs in with a Microsoft account up to the change-password dialog.
  Platform::Threading::Task<bool> SignInUpToTheDialog() {
    Profiles();
    Backend("/users/signin.json", 200, FormUserReply);
    auto form = Make<LoginViewModel>();
    auto signIn = form->Microsoft();
    // The second condition ends the wait when the sign-in finishes without showing a dialog;
    // otherwise a failed sign-in would leave this waiting for one that does not come.
    dispatcher->RunUntil([&] { return dialogs->OpenCount() == 1 || signIn.IsCompleted(); });
    return signIn;
  }
};

TEST_F(ChangePasswordTest, TheFormIsCheckedInOrder) {
  struct Row {
    std::string password, confirmation, text;
    bool valid;
  };
  // The password is checked before the confirmation, and the comparison is exact: case counts, and
  // "é" as one code point differs from "e" followed by a combining accent, although both look
  // alike. The last row shows that a valid form leaves an earlier error text in place.
  for (const auto& row : {Row{"", "", "Password is empty", false}, Row{"", "a", "Password is empty", false},
                          Row{"a", "", "Confirm Password is empty", false},
                          Row{"abc", "abC", "Confirm Password not matched with password", false},
                          Row{"é", "e\xCC\x81", "Confirm Password not matched with password", false},
                          Row{"abc", "abc", "earlier text", true}}) {
    auto dialog = std::make_shared<ChangePasswordViewModel>();
    dialog->Model()->ErrorMessage("earlier text");
    dialog->Model()->Password(row.password);
    dialog->Model()->ConfirmPassword(row.confirmation);
    EXPECT_EQ(dialog->IsValid(), row.valid) << row.password << "/" << row.confirmation;
    EXPECT_EQ(dialog->Model()->ErrorMessage(), row.text);
  }
}

TEST_F(ChangePasswordTest, AMicrosoftSignInWaitsForTheDialogWhichClosesOnlyAfterAChange) {
  auto signIn = SignInUpToTheDialog();
  ASSERT_EQ(dialogs->Shown().size(), 1u);
  EXPECT_EQ(dialogs->Shown()[0].Kind, "ChangePasswordDialog");
  EXPECT_FALSE(signIn.IsCompleted()) << "it waits for the dialog";
  // Removing the file proves that the sign-in had written it, and makes its return later a sign
  // that the password change saved the user again.
  ASSERT_TRUE(std::filesystem::remove(UserFile()));

  auto dialog = std::make_shared<ChangePasswordViewModel>();
  ForeignChanges foreign(*dialog->Model());
  EXPECT_FALSE(Press(*dialog, ContentDialogResult::None)) << "Escape";
  EXPECT_FALSE(Press(*dialog, ContentDialogResult::Primary)) << "nothing typed";
  EXPECT_EQ(dialog->Model()->ErrorMessage(), "Password is empty");
  EXPECT_EQ(Requests("/users/update.json"), 0u);

  dialog->Model()->Password(NewPassword);
  dialog->Model()->ConfirmPassword(NewPassword);
  // With a 400 the text comes from the status and the body's "weak" is not shown. With a 200 whose
  // body reports an error, the body's message is shown. In both cases the dialog stays open and
  // the user file is not written.
  Backend("/users/update.json", 400, R"({"status":"error","message":"weak"})");
  EXPECT_FALSE(Press(*dialog, ContentDialogResult::Primary));
  EXPECT_FALSE(dialog->Result());
  EXPECT_EQ(dialog->Model()->ErrorMessage(), "Response status code does not indicate success: 400 (Bad Request).");
  Backend("/users/update.json", 200, R"({"status":"error","message":"Too weak"})");
  EXPECT_FALSE(Press(*dialog, ContentDialogResult::Primary));
  EXPECT_EQ(dialog->Model()->ErrorMessage(), "Too weak");
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
  EXPECT_EQ(dialogs->OpenCount(), 1u);
  EXPECT_FALSE(signIn.IsCompleted());

  Backend("/users/update.json", 200, R"({"status":"success"})");
  EXPECT_TRUE(Press(*dialog, ContentDialogResult::Primary));
  EXPECT_TRUE(dialog->Result());
  EXPECT_EQ(dialog->Model()->ErrorMessage(), "");
  EXPECT_TRUE(std::filesystem::exists(UserFile())) << "the user is saved again";
  EXPECT_TRUE(Await(signIn));
  EXPECT_EQ(dialogs->Shown().size(), 1u);
  EXPECT_EQ(foreign.count, 0);

  RecordedRequest update;
  // Three updates were sent: the 400, the refusal and the accepted one. The loop keeps the last,
  // so the checks below look at the accepted change.
  for (const auto& request : server.Requests())
    if (request.Path == "/users/update.json") update = request;
  EXPECT_EQ(update.Method, "POST");
  EXPECT_EQ(update.Field("password"), NewPassword);
  EXPECT_EQ(update.Header("x-api-key"), "K-FORMS-5");
}

TEST_F(ChangePasswordTest, TheCloseButtonClosesWithoutARequest) {
  auto signIn = SignInUpToTheDialog();
  auto dialog = std::make_shared<ChangePasswordViewModel>();
  EXPECT_TRUE(Press(*dialog, ContentDialogResult::Secondary));
  // The sign-in still counts as successful: declining to choose a password does not undo it.
  EXPECT_TRUE(Await(signIn));
  EXPECT_EQ(Requests("/users/update.json"), 0u);
}

TEST_F(ChangePasswordTest, AFailedChangeIsLoggedAndKeepsTheDialogOpen) {
  DropConnections();
  // The dialog is opened directly, without a sign-in, so the dropped connections affect the
  // password change alone.
  auto shown = dialogs->ShowAsync("ChangePasswordDialog", Value());
  auto dialog = std::make_shared<ChangePasswordViewModel>();
  dialog->Model()->Password(NewPassword);
  dialog->Model()->ConfirmPassword(NewPassword);
  EXPECT_FALSE(Press(*dialog, ContentDialogResult::Primary));
  EXPECT_FALSE(dialog->Result());
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_TRUE(Logged("crash:"));
}

TEST_F(ChangePasswordTest, AFailedSignInShowsNoDialogAndAnUnregisteredDialogDoesNotUndoTheSignIn) {
  Profiles();
  Backend("/users/signin.json", 404, R"({"status":"error","reason":"wrong_token"})");
  EXPECT_FALSE(Await(Make<LoginViewModel>()->Microsoft()));
  EXPECT_TRUE(dialogs->Shown().empty());

  // From here the shell's own dialog service is in use with no dialog registered. Showing one
  // fails and is logged, but the account is already signed in by then, so the result stays true.
  UseDialogs(nullptr);
  Backend("/users/signin.json", 200, FormUserReply);
  EXPECT_TRUE(Await(Make<LoginViewModel>()->Microsoft()));
  EXPECT_TRUE(Logged("No dialog is registered for the kind \"ChangePasswordDialog\"."));
}

}  // namespace
