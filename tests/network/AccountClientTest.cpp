/*
 * Drives the account client through sign-in, sign-up, password reset, stored-user loading and
 * log-out, checking both what goes over the wire and what is left behind on the machine. Most
 * tests register a canned JSON reply with Answer, await a call on tandem, then compare the
 * recorded request, the user file, the credential store and the stored user id. The key is
 * expected in the credential store and not in the user file, so a restart has to join the two
 * again through ReadUser. Popups, connectivity and store failures are set on the fixture's fakes
 * before the call that should meet them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AccountTesting.h"
#include "network/accounts/User.h"
#include "platform/threading/ThreadPool.h"
#include "shell/JsonResourcesReader.h"
#include "shell/StartupHooks.h"
#include "strings/LocalizedStrings.h"
#include "tests/support/FileText.h"
#include "tests/support/RawHttpServer.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::RecordedRequest;
using Lumiva::Testing::ReadText;
using Lumiva::Testing::WriteText;
using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;
using State = LoginStateEventArgs::State;
namespace fs = std::filesystem;

namespace {

// Must stay equal to the key inside UserReply, because the tests compare the stored and held key
// with this constant after a sign-in answered by that reply.
constexpr const char* Key = "K-SECRET-123";
constexpr const char* Password = "pw-secret";
const std::string UserReply =
    R"({"status":"success","id":"u1","username":"ann","name":"Ann","email":"ann@example.org","key":"K-SECRET-123"})";

// The form's field names in the order they went over the wire.
std::vector<std::string> FieldNames(const RecordedRequest& request) {
  // Walks the body pair by pair. For "a=1&b=2" the first round takes "a" and moves to 4, the
  // second finds no further '&', takes the end as 7, adds "b" and moves to 8, which ends the loop.
  // The order is kept and duplicates are not merged, so a comparison with a full list also catches
  // extra or repeated fields.
  std::vector<std::string> names;
  std::size_t at = 0;
  // The bound is inclusive, so a body ending in '&' yields a final empty name instead of hiding
  // the stray separator. The emptiness check keeps an empty body from yielding one empty name.
  while (at <= request.Body.size() && !request.Body.empty()) {
    std::size_t end = request.Body.find('&', at);
    if (end == std::string::npos) end = request.Body.size();
    names.push_back(request.Body.substr(at, request.Body.find('=', at) - at));
    at = end + 1;
  }
  return names;
}

// The multipart body's part names in the order they went over the wire.
std::vector<std::string> PartNames(const RecordedRequest& request) {
  std::vector<std::string> names;
  const std::string marker = "Content-Disposition: form-data; name=\"";
  // Each search resumes one character past the last match, so the same header is not found twice;
  // the name itself runs up to the next quote.
  for (auto at = request.Body.find(marker); at != std::string::npos; at = request.Body.find(marker, at + 1)) {
    auto start = at + marker.size();
    names.push_back(request.Body.substr(start, request.Body.find('"', start) - start));
  }
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  // Drops the file type bits, so the result compares directly with values such as 0600 for files
  // and directories alike.
  return status.st_mode & 07777;
}

// Adds to the shared account fixture a canned-reply helper, a ready sign-in and a lookup of
// recorded requests. The tandem, server, store, popup and dispatcher objects used throughout come
// from the base class.
class AccountClientTest : public Lumiva::Testing::AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    // Holds the credentials these tests use; a test that brings in another key appends it, as the
    // legacy-key test does.
    secrets = {Key, Password};
  }

  // Registers a fixed reply for a POST path. The handler copies status and body because it runs
  // after this call has returned. Tests call it again for the same path and count on the newest
  // reply being the one served.
  void Answer(const std::string& path, int status, std::string body) {
    server.Handle("POST", path, [status, body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }

  // Leaves tandem signed in as user u1 and the reply registered, so later steps can start from a
  // held and stored key. It can be repeated, as the log-out loop does.
  Tandem::Result SignIn() {
    Answer("/users/signin.json", 200, UserReply);
    return Await(tandem->SignInAsync("ann", Password));
  }

  // The last request the backend saw at `path`.
  RecordedRequest Last(const std::string& path) {
    // Later matches overwrite earlier ones, so a loop that posts to one path several times sees
    // its latest request. If the path was never hit, a default-constructed request comes back.
    RecordedRequest found;
    for (const auto& request : server.Requests())
      if (request.Path == path) found = request;
    return found;
  }
};

TEST_F(AccountClientTest, ASignInSendsTrimmedFieldsStoresTheUserWithoutItsKeyAndSurvivesARestart) {
  // With the mask cleared, the modes checked below must come from the code that creates the file
  // and folder. Under a mask of 077, a file created with 0666 would also end up as 0600 and the
  // check would prove nothing.
  const mode_t savedMask = ::umask(0);
  Answer("/users/signin.json", 200, UserReply);
  auto result = Await(tandem->SignInAsync("  ann \t", " pw-secret  "));
  ::umask(savedMask);

  auto sent = Last("/users/signin.json");
  EXPECT_EQ(FieldNames(sent), (std::vector<std::string>{"username", "password"}));
  EXPECT_EQ(sent.Field("username"), "ann");
  EXPECT_EQ(sent.Field("password"), Password);
  ASSERT_TRUE(result->Success);
  EXPECT_EQ(result->LoginState, State::Login);
  EXPECT_EQ(result->Provider, NetworkType::None);
  ASSERT_TRUE(result->Responce);

  // The search is for the bare word, so even an empty "key" member in the file would fail the
  // test.
  const std::string file = ReadText(UserFile());
  EXPECT_EQ(file.find("key"), std::string::npos) << file;
  EXPECT_NE(file.find("\"ann@example.org\""), std::string::npos) << "every data member but the key: " << file;
  EXPECT_EQ(ModeOf(UserFile()), 0600u);
  EXPECT_EQ(ModeOf(UserFile().parent_path()), 0700u);
  EXPECT_EQ(StoredKey(), Key);
  EXPECT_EQ(UserId(), "u1");
  EXPECT_TRUE(tandem->IsSignedIn());

  ::AppModel::AppModel::CurrentModel()->OtherInfos().Remove("user_Id");
  // The stored user id was removed just above, so finding "u1" again at the end shows that
  // ReadUser puts it back rather than that it was left over from the sign-in.
  auto restarted = Restart();
  // Constructing the client does not load the user; the signed-in state appears once ReadUser has
  // completed.
  EXPECT_FALSE(restarted->IsSignedIn());
  Await(restarted->ReadUser());
  EXPECT_TRUE(restarted->IsSignedIn());
  ASSERT_TRUE(restarted->User());
  EXPECT_EQ(restarted->User()->key, Key);
  EXPECT_EQ(restarted->User()->email, "ann@example.org");
  EXPECT_EQ(UserId(), "u1");
}

TEST_F(AccountClientTest, ARefusalOrAReplyWithoutAUsableKeySignsNobodyIn) {
  // One reply and the reason expected from it. An absent reason stands for a reply that says
  // success but carries no usable key.
  struct Case {
    int status;
    std::string body;
    std::optional<std::string> reason;
  };
  // The last three replies have status 200 and "success" but an empty, blank or absent key, so
  // neither the HTTP status nor the status member is enough to sign somebody in.
  for (const Case& c : {Case{404, R"({"status":"error","reason":"user_doesnt_exist"})", "user_doesnt_exist"},
                        Case{200, R"({"status":"success","id":"u1","key":""})", std::nullopt},
                        Case{200, R"({"status":"success","id":"u1","key":"   "})", std::nullopt},
                        Case{200, R"({"status":"success","id":"u1"})", std::nullopt}}) {
    SCOPED_TRACE(c.body);
    Answer("/users/signin.json", c.status, c.body);
    auto result = Await(tandem->SignInAsync("ann", Password));
    EXPECT_FALSE(result->Success);
    ASSERT_TRUE(result->Responce);
    EXPECT_EQ(result->Responce->reason(), c.reason);
    EXPECT_EQ(tandem->User(), nullptr);
    EXPECT_FALSE(tandem->IsSignedIn());
    // Not even the file is created, so a refused sign-in leaves nothing for the next start to
    // read.
    EXPECT_FALSE(fs::exists(UserFile()));
    EXPECT_EQ(StoredKey(), std::nullopt);
    EXPECT_EQ(UserId(), std::nullopt);
  }
}

TEST_F(AccountClientTest, WithoutANetworkInterfaceTheUserNameSignInSendsNothingButTheSocialOneIsSent) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  auto result = Await(tandem->SignInAsync("ann", Password));
  EXPECT_FALSE(result->Success);
  ASSERT_TRUE(result->Responce);
  EXPECT_EQ(result->Responce->reason(), "NoInternetConnection");
  EXPECT_EQ(result->Responce->message(), "A network error occurred");
  EXPECT_TRUE(server.Requests().empty());

  // Connectivity is still overridden to None here, so the recorded request shows that the social
  // sign-in does not consult it.
  Answer("/users/signin.json", 200, UserReply);
  auto social = Await(tandem->SignInWithSocialsASync(NetworkType::Microsoft, " tok ", R"({"id": " 7 "})"));
  auto sent = Last("/users/signin.json");
  EXPECT_EQ(FieldNames(sent), (std::vector<std::string>{"provider", "token", "auth"}));
  EXPECT_EQ(sent.Field("provider"), "microsoft");
  // Unlike the user name and password, the token and the auth text go out with their spaces
  // intact.
  EXPECT_EQ(sent.Field("token"), " tok ");
  EXPECT_EQ(sent.Field("auth"), R"({"id": " 7 "})");
  EXPECT_TRUE(social->Success);
  EXPECT_EQ(social->Provider, NetworkType::Microsoft);
}

TEST_F(AccountClientTest, AStoredUserThatCannotBeTakenStartsSignedOut) {
  // Describes the state found at start: file contents, or no file at all; whether a key is stored;
  // and whether the store refuses to be read.
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool storeKey;
    bool unreadableStore;
  };
  const std::string stored = R"({"id":"u1","username":"ann"})";
  for (const Case& c : {Case{"no file", std::nullopt, true, false}, Case{"empty file", "", true, false},
                        Case{"null", "null", true, false}, Case{"not JSON", "{ann", true, false},
                        Case{"no credential", stored, false, false}, Case{"unreadable store", stored, true, true}}) {
    SCOPED_TRACE(c.name);
    // Each case starts without the folder, so no file from the previous case can answer for this
    // one.
    fs::remove_all(UserFile().parent_path());
    // Reads are allowed again before the store is prepared, and refused only after the key is in
    // place. The last case therefore differs from a good start in the refused read alone.
    store->refuseReads = false;
    store->Remove("LumivaPro", "apiKey");
    if (c.file) WriteText(UserFile(), *c.file);
    if (c.storeKey) store->Store("LumivaPro", "apiKey", Key);
    store->refuseReads = c.unreadableStore;
    auto restarted = Restart();
    Await(restarted->ReadUser());
    EXPECT_FALSE(restarted->IsSignedIn());
    EXPECT_FALSE(restarted->IsRegistered());
  }
  store->refuseReads = false;
  EXPECT_TRUE(fs::exists(UserFile())) << "a missing file is created empty";
}

TEST_F(AccountClientTest, ALegacyKeyMovesIntoTheStoreUnlessTheStoreHasOneAlready) {
  // A file that still carries its key, with nothing in the store: reading it must move the key
  // over and rewrite the file without it.
  WriteText(UserFile(), R"({"id":"u1","username":"ann","key":"K-SECRET-123"})");
  Await(Restart()->ReadUser());
  EXPECT_EQ(StoredKey(), Key);
  EXPECT_EQ(ReadText(UserFile()).find("key"), std::string::npos);
  // The file no longer has a key, so this second restart can be signed in only through the key
  // moved to the store.
  auto next = Restart();
  Await(next->ReadUser());
  EXPECT_TRUE(next->IsSignedIn());

  // Now both places hold a key and they differ. The stored one is kept, and the file's one is
  // dropped rather than copied over it.
  WriteText(UserFile(), R"({"id":"u1","username":"ann","key":"K-OLD-FILE"})");
  secrets.push_back("K-OLD-FILE");
  auto beside = Restart();
  Await(beside->ReadUser());
  EXPECT_EQ(beside->User()->key, Key) << "the stored key wins";
  EXPECT_EQ(StoredKey(), Key);
  EXPECT_EQ(ReadText(UserFile()).find("key"), std::string::npos);
}

TEST_F(AccountClientTest, TheUserFileIsReplacedWholeOrNotAtAll) {
  using LumivaPro::Common::JsonResourcesReader;
  // Cleared for the same reason as in the sign-in test: the 0600 below has to be set by the code,
  // not by the process mask.
  const mode_t savedMask = ::umask(0);
  auto none = Await(JsonResourcesReader::Deserialize<std::shared_ptr<User>>(std::string(Tandem::UserFilePath)));
  ::umask(savedMask);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(ReadText(UserFile()), "") << "a missing file is created empty";
  EXPECT_EQ(ModeOf(UserFile()), 0600u);

  // The old content is far longer than the new seven characters, so a write that failed to
  // truncate would leave spaces and old JSON after "short".
  WriteText(UserFile(), std::string(200, ' ') + R"({"id":"long-gone"})");
  Await(JsonResourcesReader::Serialize(std::string("short"), std::string(Tandem::UserFilePath)));
  EXPECT_EQ(ReadText(UserFile()), "\"short\"");

  const std::string whole = R"({"id":"u1","username":"ann","name":"Ann"})";
  WriteText(UserFile(), whole);
  auto user = std::make_shared<User>();
  user->id("u2");
  user->name(std::string(100, 'x'));
  {
    // The 100-character name alone exceeds the 16 bytes allowed, so the write has to fail partway.
    // The limit ends with the block, before the file is compared with its earlier content.
    Lumiva::Testing::FileSizeLimit limit(16);
    auto write = JsonResourcesReader::Serialize(user, std::string(Tandem::UserFilePath));
    dispatcher->RunUntil(write);
    EXPECT_TRUE(write.IsFaulted());
    write.Exception();
  }
  EXPECT_EQ(ReadText(UserFile()), whole);
  EXPECT_EQ(fs::directory_iterator(UserFile().parent_path())->path(), UserFile()) << "no temporary file is left";
}

TEST_F(AccountClientTest, AStoreThatRefusesWritesSignsInForThisRunOnly) {
  store->refuseWrites = true;
  ASSERT_TRUE(SignIn()->Success);
  EXPECT_TRUE(tandem->IsSignedIn());
  EXPECT_EQ(tandem->User()->key, Key);
  // The store accepts writes again before the restart, yet the key was never kept, so the new
  // client finds a user file with no credential to go with it.
  store->refuseWrites = false;
  auto restarted = Restart();
  Await(restarted->ReadUser());
  EXPECT_FALSE(restarted->IsSignedIn());
}

TEST_F(AccountClientTest, SavingWithAnEmptyKeyKeepsTheHeldKeyAndABlankKeyNeverLatches) {
  ASSERT_TRUE(SignIn()->Success);
  // This user has no key set. Saving it must change the other data while the held and stored key
  // stay as they were.
  auto changed = std::make_shared<User>();
  changed->id("u1");
  changed->name("Renamed");
  Await(tandem->SaveUserDataAsync(changed));
  EXPECT_EQ(tandem->User()->key, Key);
  EXPECT_EQ(StoredKey(), Key);

  // The restarted client has not read the user, so it holds no key that could stand in for the
  // blank one, though the store still has the key from the first sign-in. That stored key must be
  // gone after the save.
  auto fresh = Restart();
  auto blank = std::make_shared<User>();
  blank->key = "   ";
  Await(fresh->SaveUserDataAsync(blank));
  EXPECT_FALSE(fresh->IsSignedIn());
  EXPECT_EQ(StoredKey(), std::nullopt) << "a blank key replaces none and leaves none behind";
}

TEST_F(AccountClientTest, IsSignedInLatchesWithoutANotificationUntilTheLogOut) {
  ASSERT_TRUE(SignIn()->Success);
  std::vector<std::string> changed;
  // Added after the sign-in, so the list records only the notifications raised from here on.
  tandem->PropertyChanged().add([&](auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  EXPECT_TRUE(tandem->IsSignedIn());
  // Emptying the key of the held user takes away what the state was derived from; IsSignedIn still
  // answers true until the log-out resets it.
  tandem->User()->key = "";
  EXPECT_TRUE(tandem->IsSignedIn()) << "the latch holds";
  EXPECT_TRUE(changed.empty());
  popup.AnswerAlways(true);
  EXPECT_TRUE(Await(tandem->Logout()));
  EXPECT_FALSE(tandem->IsSignedIn());
  EXPECT_NE(std::find(changed.begin(), changed.end(), "IsSignedIn"), changed.end());
}

TEST_F(AccountClientTest, IsInternetAsksOncePerCallOnTheUserInterfaceThread) {
  EXPECT_TRUE(Await(Tandem::IsInternet()));
  EXPECT_TRUE(popup.Shown().empty());

  NetworkInformation::SetOverride(NetworkConnectivityLevel::LocalAccess);
  auto asked = Tandem::IsInternet();
  // Runs the dispatcher only until it has nothing left to do, because the task cannot finish
  // before the popup is answered further down.
  dispatcher->RunUntilIdle();
  ASSERT_EQ(popup.Shown().size(), 1u);
  EXPECT_EQ(popup.Shown()[0].TitleText, LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("gen_network_enable_msg"));
  EXPECT_EQ(popup.Shown()[0].ConfirmText, "Close");
  EXPECT_EQ(popup.Shown()[0].CancelText, "");
  EXPECT_FALSE(asked.IsCompleted()) << "it waits for the person";
  popup.Press(true);
  // Pressing the button only closes the question; the answer is still that there is no internet.
  EXPECT_FALSE(Await(asked));

  // With another question already open, IsInternet completes at once with false and shows nothing.
  // The count of two is the first network popup plus this question.
  auto other = Lumiva::Controls::ConfirmActionPopup::Show("Another question", "OK", "");
  auto atOnce = Tandem::IsInternet();
  EXPECT_TRUE(atOnce.IsCompleted());
  EXPECT_FALSE(Await(atOnce));
  EXPECT_EQ(popup.Shown().size(), 2u) << "no second popup";
  popup.Press(std::nullopt);
  Await(other);

  // Starts the call on a pool thread. The dispatcher has to be pumped here until the third popup
  // appears, and the recorded thread must be this one.
  auto fromPool = Platform::Threading::Task<>::Run([] { return Tandem::IsInternet(); });
  dispatcher->RunUntil([&] { return popup.Shown().size() == 3u; });
  EXPECT_EQ(popup.ShownOn().back(), std::this_thread::get_id());
  popup.Press(true);
  EXPECT_FALSE(Await(fromPool));
}

TEST_F(AccountClientTest, LogOutAsksThenClearsEverythingAndForgetsOnlyAnExactProvider) {
  ASSERT_TRUE(SignIn()->Success);
  // An answer of nullopt, a popup closed without a choice, counts as a refusal: the user and key
  // stay.
  popup.AnswerAlways(std::nullopt);
  EXPECT_FALSE(Await(tandem->Logout()));
  EXPECT_TRUE(tandem->IsSignedIn());
  EXPECT_EQ(StoredKey(), Key);
  ASSERT_EQ(popup.Shown().size(), 1u);
  EXPECT_EQ(popup.Shown()[0].TitleText, "Logout");
  EXPECT_EQ(popup.Shown()[0].MessageText, "Are you sure you want to Logout?");

  struct Case {
    std::string provider;
    bool forgotten;
  };
  // The comparison is case-sensitive: "facebook" removes the stored access token, "Facebook"
  // leaves it.
  for (const Case& c : {Case{"facebook", true}, Case{"Facebook", false}}) {
    SCOPED_TRACE(c.provider);
    // The log-out of the previous round cleared the user, so each round signs in anew before
    // setting the provider on the held user.
    ASSERT_TRUE(SignIn()->Success);
    tandem->User()->provider = c.provider;
    store->Store("LumivaPro", "facebookAccessToken", "FB-TOKEN");
    std::vector<Tandem::Result> loggedOut;
    // The handler refers to this round's vector, so it is removed before the round ends; otherwise
    // the next log-out would call it with a reference to a destroyed object.
    auto token = tandem->OnLogOut.add([&](const auto&, const Tandem::Result& result) { loggedOut.push_back(result); });
    popup.AnswerAlways(true);
    EXPECT_TRUE(Await(tandem->Logout()));
    tandem->OnLogOut.remove(token);
    // Log-out does not delete the file but writes a null user, which a later start reads as signed
    // out.
    EXPECT_EQ(ReadText(UserFile()), "null");
    EXPECT_EQ(StoredKey(), std::nullopt);
    EXPECT_EQ(UserId(), std::nullopt);
    EXPECT_EQ(tandem->User(), nullptr);
    EXPECT_FALSE(tandem->IsSignedIn());
    ASSERT_EQ(loggedOut.size(), 1u);
    EXPECT_TRUE(loggedOut[0]->Success);
    EXPECT_EQ(loggedOut[0]->LoginState, State::Logout);
    EXPECT_EQ(store->Retrieve("LumivaPro", "facebookAccessToken").has_value(), !c.forgotten);
  }
}

TEST_F(AccountClientTest, ALogOutWhoseFileWriteFailsStillClearsTheKeyAndTheUser) {
  ASSERT_TRUE(SignIn()->Success);
  // Counting starts after the sign-in, so a final zero speaks for the log-out alone.
  int changedHandlerCalls = 0;
  tandem->OnChangedHandler = [&](const auto&, const auto&) { ++changedHandlerCalls; };
  std::vector<Tandem::Result> loggedOut;
  tandem->OnLogOut.add([&](const auto&, const Tandem::Result& result) { loggedOut.push_back(result); });
  popup.AnswerAlways(true);
  bool confirmed = false;
  {
    // No file may grow at all, so writing the user file fails. The limit covers only the log-out,
    // and the result is carried out of the block to be checked afterwards.
    Lumiva::Testing::FileSizeLimit noRoom(0);
    confirmed = Await(tandem->Logout());
  }
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(tandem->User(), nullptr);
  EXPECT_EQ(StoredKey(), std::nullopt);
  EXPECT_EQ(UserId(), std::nullopt);
  EXPECT_FALSE(tandem->IsSignedIn());
  ASSERT_EQ(loggedOut.size(), 1u);
  // Logout itself returns true because the person confirmed; the failed write shows only in the
  // result passed to OnLogOut.
  EXPECT_FALSE(loggedOut[0]->Success);
  EXPECT_EQ(changedHandlerCalls, 0);
}

TEST_F(AccountClientTest, ResetPasswordAnswersOnlyFromASuccessfulReply) {
  // Blank and absent names are both turned down before a request is made, as the empty request
  // list shows.
  EXPECT_EQ(Await(tandem->ResetPassword("  ")), nullptr);
  EXPECT_EQ(Await(tandem->ResetPassword(std::nullopt)), nullptr);
  EXPECT_TRUE(server.Requests().empty());

  Answer("/users/reset.json", 200, R"({"status":"success","message":"sent"})");
  auto accepted = Await(tandem->ResetPassword(" ann@example.org"));
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->message(), "sent");
  // Spaces are looked at only to reject a blank name; the value is sent as given, with its leading
  // space.
  EXPECT_EQ(Last("/users/reset.json").Field("user"), " ann@example.org");

  // A readable JSON error body does not reach the caller, who gets a null pointer and no reason.
  Answer("/users/reset.json", 400, R"({"status":"error","message":"unknown"})");
  EXPECT_EQ(Await(tandem->ResetPassword("nobody")), nullptr);
}

TEST_F(AccountClientTest, SignUpSendsTheFormInOrderAndOnlyANonEmptyPhoto) {
  Answer("/users/signup.json", 200, UserReply);
  struct Case {
    std::optional<std::string> photo;
    std::vector<std::string> fields;
  };
  // An empty photo is treated like an absent one: the field is left out rather than sent empty.
  for (const Case& c : {Case{std::nullopt, {"name", "email", "username", "password"}},
                        Case{"", {"name", "email", "username", "password"}},
                        Case{"http://pics/a.jpg", {"name", "email", "username", "password", "photo"}}}) {
    auto result = Await(tandem->SignUpAsync(" Ann ", " ann@example.org ", " ann ", " pw-secret ", c.photo));
    EXPECT_TRUE(result->Success);
    EXPECT_EQ(result->LoginState, State::Register);
    auto sent = Last("/users/signup.json");
    EXPECT_EQ(FieldNames(sent), c.fields);
    // The display name keeps its spaces, while email, user name and password are trimmed.
    EXPECT_EQ(sent.Field("name"), " Ann ");
    EXPECT_EQ(sent.Field("email"), "ann@example.org");
    EXPECT_EQ(sent.Field("username"), "ann");
    EXPECT_EQ(sent.Field("password"), Password);
    EXPECT_EQ(sent.Header("platform"), std::nullopt);
    if (c.photo && !c.photo->empty()) {
      EXPECT_EQ(sent.Field("photo"), c.photo);
    }
  }
  EXPECT_TRUE(tandem->IsSignedIn());
}

TEST_F(AccountClientTest, SignUpWithAFileSendsMultipartAndAMissingFileSendsNothing) {
  // Captures the raw head and body, so that part headers, their order and the exact line breaks
  // can be checked as text.
  Lumiva::Testing::RawHttpServer capture([](const Lumiva::Testing::RawExchange&) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(UserReply.size()) +
           "\r\n\r\n" + UserReply;
  });
  backend.reset();
  backend.emplace(folders.Local(), capture.BaseUrl() + "/");
  WriteText(folders.Local() / "me.jpg", "JPEGBYTES");
  // A relative name that resolves against the local folder, where the picture has just been
  // written.
  auto file = std::make_shared<Lumiva::IO::VFile>("me.jpg");
  ASSERT_TRUE(Await(tandem->SignUpAsync("Ann", "ann@example.org", "ann", Password, file))->Success);
  ASSERT_EQ(capture.Requests().size(), 1u);
  const std::string body = capture.Requests()[0].Body;
  // PartNames looks only at the body, so wrapping the captured text in a request is enough to
  // reuse it.
  RecordedRequest sent;
  sent.Body = body;
  EXPECT_EQ(PartNames(sent), (std::vector<std::string>{"name", "email", "username", "password", "file"}));
  EXPECT_EQ(capture.Requests()[0].Head.find("\r\nplatform:"), std::string::npos);
  // The part carries the fixed file name "path", not "me.jpg", and the bytes must follow the blank
  // line unchanged.
  const auto filePart = body.find("name=\"file\"; filename=\"path\"\r\nContent-Type: image/jpeg\r\n\r\nJPEGBYTES");
  EXPECT_NE(filePart, std::string::npos) << body;
  // Counts the text/plain headers that come before the file part, one for each of name, email,
  // username and password.
  std::size_t textParts = 0;
  for (auto at = body.find("Content-Type: text/plain"); at != std::string::npos && at < filePart;
       at = body.find("Content-Type: text/plain", at + 1))
    ++textParts;
  EXPECT_EQ(textParts, 4u);

  auto missing = std::make_shared<Lumiva::IO::VFile>("gone.jpg");
  auto result = Await(tandem->SignUpAsync("Ann", "ann@example.org", "ann", Password, missing));
  EXPECT_FALSE(result->Success);
  EXPECT_EQ(capture.Requests().size(), 1u) << "nothing more was sent";
  // Looking for the missing file must not create it, unlike the user file, which is created empty
  // when absent.
  EXPECT_FALSE(fs::exists(folders.Local() / "gone.jpg"));
}

TEST_F(AccountClientTest, SignUpFailuresComeBackAsResults) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  auto offline = Await(tandem->SignUpAsync("Ann", "ann@example.org", "ann", Password));
  EXPECT_FALSE(offline->Success);
  // The offline result reports Login even though a sign-up was asked for; the dropped connection
  // below reports Register.
  EXPECT_EQ(offline->LoginState, State::Login);
  ASSERT_TRUE(offline->Responce);
  EXPECT_EQ(offline->Responce->reason(), "NoInternetConnection");
  EXPECT_TRUE(server.Requests().empty());

  NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  Lumiva::Testing::RawHttpServer dropping([](const Lumiva::Testing::RawExchange&) {
    // Promises 500 bytes but closes after the seven of {"key": so the transfer breaks off in the
    // middle of the body.
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n{\"key\":");
  });
  backend.reset();
  backend.emplace(folders.Local(), dropping.BaseUrl() + "/");
  auto dropped = Await(tandem->SignUpAsync("Ann", "ann@example.org", "ann", Password));
  EXPECT_FALSE(dropped->Success);
  EXPECT_EQ(dropped->LoginState, State::Register);
  // No reply could be read, so there is no response object, whereas the offline case supplies one
  // with a reason. Callers have to check for null before reading it.
  EXPECT_EQ(dropped->Responce, nullptr);
  EXPECT_EQ(tandem->User(), nullptr);
}

TEST_F(AccountClientTest, TheStartUpHooksRestoreTheUserAndChooseByTheSignIn) {
  Tandem::RegisterStartupHooks();
  EXPECT_FALSE(LumivaPro::StartupHooks::IsSignedIn());
  ASSERT_TRUE(SignIn()->Success);
  // The hooks are registered once, before this restart, and are not registered again. Reading
  // through them must still sign in the new client.
  auto restarted = Restart();
  Await(LumivaPro::StartupHooks::ReadUser());
  EXPECT_TRUE(LumivaPro::StartupHooks::IsSignedIn());
  EXPECT_TRUE(restarted->IsSignedIn());
}

}  // namespace
