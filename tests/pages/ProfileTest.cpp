/*
 * Exercises the profile settings view model against a fake server: recording edits, validating,
 * saving, refusal and cancelling. Edits are kept under their form keys, and a save posts those
 * records, then either stores them in the user or shows a message and keeps them. The fixture's
 * handler notes the fields that arrive and answers with whatever status and body the test has set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PagesTesting.h"
#include "start/preferences/UserSettingsViewModel.h"
#include "tests/support/FileText.h"
#include "tests/support/Gate.h"

namespace {

using Lumiva::Testing::RecordedRequest;
using Lumiva::ViewModels::AppSettingsExplorers::UserSettingsViewModel;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kUpdate = "/users/update.json";
constexpr const char* kProfilePassword = "pw-profile-90";

class ProfileTest : public Lumiva::Testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    secrets.push_back(kProfilePassword);
    // Gate, status and body are read when a request arrives, so a test can change them between two
    // saves without registering the handler again. Fields are noted after the gate, so a held
    // request is not yet in sent.
    server.Handle("POST", kUpdate, [this](const RecordedRequest& request, httplib::Response& reply) {
      if (gate) gate->Wait();
      sent.push_back(request.Fields);
      reply.status = status;
      reply.set_content(body, "application/json");
    });
    profile = std::make_shared<UserSettingsViewModel>();
  }
  void TearDown() override {
    // A handler still waiting on a closed gate has to be let go before the base fixture is taken
    // down.
    if (gate) gate->Open();
    PagesTest::TearDown();
  }

  // Presses Save and waits for the outcome; the message shown, if any, is returned and closed.
  std::optional<std::string> SaveAndRead() {
    Await(profile->OnSaveClick());
    auto shown = Message();
    CloseMessage();
    return shown;
  }

  std::shared_ptr<UserSettingsViewModel> profile;
  std::vector<Fields> sent;
  int status = 200;
  std::string body = R"({"status":"success"})";
  std::unique_ptr<Lumiva::Testing::Gate> gate;
};

TEST_F(ProfileTest, EveryEditAfterConstructionIsRecordedUnderItsKey) {
  auto& model = *profile->Model();
  EXPECT_EQ(model.UserName(), "anna_k");
  EXPECT_EQ(model.About(), "") << "the user has no about text";
  std::vector<std::string> heard;
  model.PropertyChanged().add([&](const auto&, const auto& args) { heard.push_back(args.PropertyName()); });

  model.About("Painter");
  model.UserName("anna_k2");
  model.UserName("anna_k");
  model.Password(kProfilePassword);
  model.Password("");
  // Anna K is the name the model already has, so this leaves neither a record nor a notification.
  // The two user names share one record holding the last value, as do the two passwords: six
  // assignments give three records and five notifications.
  model.Name("Anna K");
  Fields recorded(model.ChangedProperties().begin(), model.ChangedProperties().end());
  EXPECT_EQ(recorded, (Fields{{"status_message", "Painter"}, {"username", "anna_k"}, {"password", ""}}))
      << "a value typed back is still sent; an unchanged one is not";
  EXPECT_EQ(heard, (std::vector<std::string>{"status_message", "username", "username", "password", "password"}));
}

TEST_F(ProfileTest, TheChecksRunInOrderAndShowTheFirstFailure) {
  struct Row {
    std::string userName, name, email, password, confirm;
    std::optional<std::string> shown;
  };
  // The address has 2 + 2040 + 5 = 2047 characters, and the exclamation mark that spoils it comes
  // only after the long run of letters.
  const std::string hostile = "a@" + std::string(2040, 'a') + "!.com";
  // The first row breaks two rules and shows that the passwords are compared before the user name
  // is looked at. Lengths 2 and 21 fall outside the range, while the 20 letters pass and that row
  // fails at the e-mail instead. An accented letter is refused in a user name but accepted in an
  // address.
  const std::vector<Row> rows = {
      {"", "Anna", "a@b.cd", "one", "two", "Passwords do not match"},
      {"  ", "Anna", "a@b.cd", "", "", "Error, empty username."},
      {"ab", "Anna", "a@b.cd", "", "", "Username should contain only letters, numbers and hyphen and must be between 3 and 20 character long"},
      {std::string(21, 'a'), "Anna", "a@b.cd", "", "", "Username should contain only letters, numbers and hyphen and must be between 3 and 20 character long"},
      {"émile", "Anna", "a@b.cd", "", "", "Username should contain only letters, numbers and hyphen and must be between 3 and 20 character long"},
      {"an na", "Anna", "a@b.cd", "", "", "Username should contain only letters, numbers and hyphen and must be between 3 and 20 character long"},
      {"a_b-c", " ", "a@b.cd", "", "", "Name field cannot be empty."},
      {std::string(20, 'z'), "Anna", "", "", "", "Error, empty e-mail."},
      {"anna", "Anna", "anna@example", "", "", "Username/Email format is not valid."},
      {"anna", "Anna", "an na@example.com", "", "", "Username/Email format is not valid."},
      {"anna", "Anna", hostile, "", "", "Username/Email format is not valid."},
      {"anna", "Anna", "zoë@exämple.de", "", "", std::nullopt},
      {"anna", "Anna", "a.b+c@d-e.example.com", kProfilePassword, kProfilePassword, std::nullopt},
  };
  for (const auto& row : rows) {
    // One model serves all rows, so each row sets all five fields and closes its message;
    // otherwise something from the row before would carry over.
    auto& model = *profile->Model();
    model.UserName(row.userName);
    model.Name(row.name);
    model.Email(row.email);
    model.Password(row.password);
    model.ConfirmPassword(row.confirm);
    bool passed = profile->Validate();
    dispatcher->RunUntilIdle();
    EXPECT_EQ(passed, !row.shown) << row.userName << " / " << row.email.substr(0, 40);
    EXPECT_EQ(Message(), row.shown) << row.userName << " / " << row.email.substr(0, 40);
    CloseMessage();
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(ProfileTest, ASuccessfulSaveSendsTheEditedFieldsAndStoresThemInTheUser) {
  EXPECT_EQ(SaveAndRead(), "No changes detected");
  EXPECT_TRUE(sent.empty());

  auto& model = *profile->Model();
  model.Name("Anna Kowalska");
  model.About("Painter");
  model.Password(kProfilePassword);
  model.ConfirmPassword(kProfilePassword);
  EXPECT_EQ(SaveAndRead(), "Your settings saved successfully");
  ASSERT_EQ(sent.size(), 1u);
  // The server's form reader gives the fields by name.
  EXPECT_EQ(sent[0], (Fields{{"ConfirmPassword", kProfilePassword}, {"name", "Anna Kowalska"}, {"password", kProfilePassword},
                             {"status_message", "Painter"}}));
  EXPECT_EQ(model.ChangedProperties().Count(), 0u);
  EXPECT_EQ(user->name(), "Anna Kowalska");
  EXPECT_EQ(user->status_message(), "Painter");
  auto stored = Lumiva::Testing::ReadText(UserFile());
  EXPECT_NE(stored.find("Anna Kowalska"), std::string::npos);
  EXPECT_EQ(stored.find(kProfilePassword), std::string::npos) << "the password is not stored";
  EXPECT_EQ(SaveAndRead(), "No changes detected");
}

TEST_F(ProfileTest, ARefusalShowsTheRepliesMessageAndARetrySendsTheFieldsAgain) {
  // The status code is 200, so the refusal has to be read from the body. The edit stays recorded,
  // and the second press sends it again without a new edit.
  status = 200;
  body = R"({"status":"error","message":"This username is taken"})";
  profile->Model()->UserName("anna_new");
  EXPECT_EQ(SaveAndRead(), "This username is taken");
  EXPECT_EQ(SaveAndRead(), "This username is taken");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], (Fields{{"username", "anna_new"}}));
  EXPECT_EQ(user->username(), "anna_k") << "nothing stored";

  status = 500;
  // This body is no JSON and holds no message to show, so the general text appears instead.
  body = "<html>down</html>";
  EXPECT_EQ(SaveAndRead(), "Something went wrong, please try again.");
  EXPECT_FALSE(log->records.empty()) << "the failure is logged";
  EXPECT_EQ(sent.size(), 3u);
}

TEST_F(ProfileTest, ADoublePressSendsOneRequest) {
  gate = std::make_unique<Lumiva::Testing::Gate>();
  profile->Model()->Email("anna@example.org");
  auto first = profile->OnSaveClick();
  // Lets the first save get under way. The closed gate keeps it from finishing, so the second
  // press is sure to overlap it.
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(profile->CanSave());
  auto second = profile->OnSaveClick();
  EXPECT_TRUE(second.IsCompleted()) << "the second press does nothing";
  gate->Open();
  Await(first);
  EXPECT_TRUE(profile->CanSave());
  EXPECT_EQ(server.CountRequests(kUpdate), 1u);
  EXPECT_EQ(Message(), "Your settings saved successfully");
}

TEST_F(ProfileTest, WithNobodySignedInNothingIsSent) {
  profile->Model()->Name("Someone");
  // The edit is made first, so the save has something to send and the missing user is what stops
  // it.
  tandem->User(nullptr);
  EXPECT_EQ(SaveAndRead(), "Something went wrong, please try again.");
  EXPECT_EQ(server.CountRequests(kUpdate), 0u);
}

TEST_F(ProfileTest, CancelForgetsTheEditsAndAMessageWhileOneShowsIsDropped) {
  profile->Model()->Name("Edited");
  profile->OnCancelClick();
  EXPECT_EQ(profile->Model()->Name(), "Anna K");
  EXPECT_EQ(profile->Model()->ChangedProperties().Count(), 0u);

  UserSettingsViewModel::ShowErrorMessage("first");
  // The first message has to be up before the second is requested, because it is the open one that
  // causes the later one to be dropped.
  dispatcher->RunUntilIdle();
  UserSettingsViewModel::ShowErrorMessage("second");
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Message(), "first");
  EXPECT_FALSE(log->records.empty()) << "the dropped message is logged";
}

}  // namespace
