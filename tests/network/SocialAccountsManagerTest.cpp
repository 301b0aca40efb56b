/*
 * Runs the social sign-in from end to end against two local servers, one playing the providers and
 * one the backend. A sign-in gets a token through the broker, fetches the provider's profile with
 * it, and posts both to the backend's sign-in, followed by a sign-up if the user is unknown there.
 * SetUp gives each of these steps a working answer, and a test registers a path again to change a
 * single step. The checks then read the recorded requests, the kept tokens and cookies, and the
 * log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OAuthTesting.h"
#include "network/accounts/ProviderUsers.h"
#include "network/oauth/SocialAccountsManager.h"
#include "network/accounts/User.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::Fixture;
using Lumiva::Testing::ReadFixture;
using Lumiva::Testing::RecordedRequest;
using Platform::Threading::CancellationToken;

namespace {

// Answers both the sign-in and the sign-up. It names no provider, so tests that log out set that
// on the user themselves.
const std::string UserReply = R"({"status":"success","id":"u5","username":"anna","key":"K-SOCIAL-5"})";

// The form's field names and values in the order they went over the wire.
std::vector<std::pair<std::string, std::string>> Form(const RecordedRequest& request) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t at = 0;
  // The bound includes the size itself, so a trailing "&" gives one last empty field. For
  // "a=1&b=", of size 6, the pieces start at 0 and 4, and the next start, 7, ends the loop. An
  // empty body gives no fields.
  while (!request.Body.empty() && at <= request.Body.size()) {
    std::size_t end = request.Body.find('&', at);
    if (end == std::string::npos) end = request.Body.size();
    auto pair = request.Body.substr(at, end - at);
    auto equals = pair.find('=');
    // A piece without "=" counts as a name with an empty value; the substr below then takes the
    // whole piece as the name.
    std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    // Plus signs become spaces before the percent escapes are decoded. In the other order a real
    // plus, sent as %2B, would turn into a space as well.
    for (auto& c : value)
      if (c == '+') c = ' ';
    fields.emplace_back(pair.substr(0, equals), Platform::Net::Uri::UnescapeDataString(value));
    at = end + 1;
  }
  return fields;
}

std::vector<std::string> Names(const std::vector<std::pair<std::string, std::string>>& form) {
  std::vector<std::string> names;
  // Order and duplicates are kept, so comparing the result checks the exact layout of the form.
  for (const auto& [name, value] : form) names.push_back(name);
  return names;
}

// Returns the first match. The marker for a missing field differs from the empty string, because
// several tests have to tell a field sent empty from one not sent.
std::string Value(const std::vector<std::pair<std::string, std::string>>& form, const std::string& name) {
  for (const auto& [key, value] : form)
    if (key == name) return value;
  return "<absent>";
}

class SocialAccountsManagerTest : public Lumiva::Testing::OAuthTest {
 protected:
  void SetUp() override {
    // The base fixture has to be ready first, since the lines below use its servers and its list
    // of secrets.
    OAuthTest::SetUp();
    // The same key as in UserReply; the two have to change together.
    secrets.push_back("K-SOCIAL-5");
    for (const char* name : {"facebook", "google", "live"}) secrets.push_back(Fixture("social.json", name));
    Profile(NetworkType::Facebook, "facebook");
    Profile(NetworkType::Google, "google");
    Profile(NetworkType::Microsoft, "live");
    Backend("/users/signin.json", 200, UserReply);
    Backend("/users/signup.json", 200, UserReply);
  }

  static std::string InfoPath(NetworkType type) {
    const auto& prefix = Lumiva::Testing::FakeProvider::Of(type).prefix;
    // Facebook and Microsoft share the path, and only the provider's prefix tells their requests
    // apart.
    return prefix + (type == NetworkType::Google ? "/api/oauth2/v1/userinfo" : "/api/me");
  }
  // The provider's user information: the fixture document, with `status`.
  void Profile(NetworkType type, const std::string& document, int status = 200) {
    // The text is read now and copied into the handler, which runs later, once for each request.
    std::string body = Fixture("social.json", document);
    providerServer.Handle("GET", InfoPath(type), [body, status](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }
  void Backend(const std::string& path, int status, std::string body) {
    server.Handle("POST", path, [status, body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }
  std::vector<RecordedRequest> At(Lumiva::Testing::HttpTestServer& at, const std::string& path) {
    std::vector<RecordedRequest> found;
    // Copies the matching requests in recorded order, so back() is the latest one. The server
    // keeps the requests of the whole test, which is why callers compare counts before and after a
    // step.
    for (const auto& request : at.Requests())
      if (request.Path == path) found.push_back(request);
    return found;
  }

  SocialAccountsManager::Result SignIn(NetworkType type, bool toLumiva = true, bool cached = false) {
    // By default the profile goes on to the backend and a kept token is not reused, so a plain
    // SignIn(type) walks the whole way.
    return Await(SocialAccountsManager::Instance()->HandleOtherSocialsSignIn(
        type, CancellationToken(), toLumiva, StaticPermissions::FacebookPermissions(), nullptr, cached));
  }
  // The "registration_done_pc" events as provider/action.
  std::vector<std::string> Registrations() {
    std::vector<std::string> found;
    for (const auto& [name, parameters] : log->events) {
      if (name != "registration_done_pc") continue;
      // Both stay empty if the event lacks the parameter, so a missing provider would show as
      // "/login".
      std::string provider, action;
      for (const auto& [key, value] : parameters) {
        if (key == "provider") provider = value.As<std::string>();
        if (key == "action") action = value.As<std::string>();
      }
      found.push_back(provider + "/" + action);
    }
    return found;
  }
};

TEST_F(SocialAccountsManagerTest, EachProviderSignsInWithItsProfile) {
  struct Row {
    NetworkType type;
    const char* document;
    const char* provider;
  };
  for (const Row& row : {Row{NetworkType::Facebook, "facebook", "facebook"}, Row{NetworkType::Google, "google", "google"},
                         Row{NetworkType::Microsoft, "live", "microsoft"}}) {
    SCOPED_TRACE(row.provider);
    // Clears the user of the previous row; otherwise IsRegistered below could hold without this
    // sign-in having worked.
    tandem->User(nullptr);
    auto result = SignIn(row.type);
    ASSERT_TRUE(result->Success);
    EXPECT_EQ(result->Provider, row.type);
    EXPECT_TRUE(tandem->IsRegistered());

    auto info = At(std::ref(providerServer), InfoPath(row.type)).back();
    EXPECT_EQ(info.Header("user-agent"), std::nullopt) << "no default header";
    EXPECT_EQ(info.Header("x-api-key"), std::nullopt);
    // The token sent has to be the newest one issued, not one left from an earlier row.
    EXPECT_EQ(info.Field("access_token"), fake.Tokens().back());
    if (row.type == NetworkType::Google) {
      EXPECT_TRUE(info.RawQuery.ends_with("%20")) << info.RawQuery;
    }
    auto form = Form(At(std::ref(server), "/users/signin.json").back());
    // Checks the order of the fields as well as their presence.
    EXPECT_EQ(Names(form), (std::vector<std::string>{"provider", "token", "auth"}));
    EXPECT_EQ(Value(form, "provider"), row.provider);
    EXPECT_EQ(Value(form, "token"), fake.Tokens().back());
    // The profile is posted as the provider wrote it. Parsing it and serializing it again could
    // change the order, the spacing or unknown fields.
    EXPECT_EQ(Value(form, "auth"), Fixture("social.json", row.document)) << "the raw profile, unchanged";
  }
}

TEST_F(SocialAccountsManagerTest, OnlyFacebookReusesAnAcceptedKeptToken) {
  for (auto type : {NetworkType::Facebook, NetworkType::Google, NetworkType::Microsoft}) {
    // Each provider gets a kept token, so a difference below comes from the provider and not from
    // a missing token.
    SocialAccountsManager::Instance()->SetAccessToken(type, "AT-kept-" + std::to_string(static_cast<int>(type)));
    const auto opened = broker->Opened();
    ASSERT_TRUE(SignIn(type, true, true)->Success);
    // Opened counts over the whole test, so only the difference belongs to this sign-in: 0 for
    // Facebook, which uses the kept token, and 1 for the others, which ask again.
    EXPECT_EQ(broker->Opened() - opened, type == NetworkType::Facebook ? 0u : 1u);
  }
}

// A token goes into Authorization headers: one that could add a header is logged and not kept.
TEST_F(SocialAccountsManagerTest, ATokenWithAControlCharacterIsNotKept) {
  auto manager = SocialAccountsManager::Instance();
  manager->SetAccessToken(NetworkType::Google, "AT-good");
  // The second token needs its explicit length of 5, because a conversion from a C string would
  // stop before the zero byte. 0x7F is a control character although it lies above the printable
  // range, and the empty token is refused as well.
  for (const std::string& token : std::vector<std::string>{"AT-1\r\nX-Injected: 1", std::string("AT-2\0", 5), "AT-3\x7F", ""}) {
    const auto logged = log->records.size();
    manager->SetAccessToken(NetworkType::Google, token);
    // A refused token leaves the earlier one in place instead of clearing it.
    EXPECT_EQ(manager->GetAccessToken(NetworkType::Google), "AT-good");
    EXPECT_EQ(log->records.size(), logged + 1);
  }
}

TEST_F(SocialAccountsManagerTest, EveryWayThroughTheSignInEndsWithAResult) {
  using Platform::Net::NetworkConnectivityLevel;
  Platform::Net::NetworkInformation::SetOverride(NetworkConnectivityLevel::LocalAccess);
  popup.AnswerAlways(true);
  // Being offline ends as canceled, not just as unsuccessful, and before any request goes to
  // either server.
  auto offline = SignIn(NetworkType::Google);
  EXPECT_TRUE(offline->Canceled);
  EXPECT_FALSE(offline->Success);
  EXPECT_TRUE(providerServer.Requests().empty());
  EXPECT_TRUE(server.Requests().empty());
  // Back online, so that the failures below have their own causes.
  Platform::Net::NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);

  // Types without a sign-in of their own still have to return a result, not a null pointer or an
  // exception.
  for (auto type : {NetworkType::Instagram, NetworkType::None}) EXPECT_FALSE(SignIn(type)->Success);

  // The body is the complete, valid profile, so only the status can make this attempt fail.
  Profile(NetworkType::Google, "google", 500);
  EXPECT_FALSE(SignIn(NetworkType::Google)->Success) << "a 500 gives no profile, whatever its body";
  Profile(NetworkType::Google, "google");
  // None of the failed attempts so far may reach the backend.
  EXPECT_TRUE(server.Requests().empty());

  // With the backend switched off, the result carries the provider's own record, including its raw
  // text.
  auto withoutBackend = SignIn(NetworkType::Microsoft, false);
  EXPECT_TRUE(withoutBackend->Success);
  auto profile = std::dynamic_pointer_cast<LiveUser>(withoutBackend->Data);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->Json(), Fixture("social.json", "live"));
  EXPECT_TRUE(server.Requests().empty());
  // Exactly one event in total, which also shows that the failed attempts before it left none.
  EXPECT_EQ(Registrations(), std::vector<std::string>{"Microsoft/login"});

  // The provider sends the user back with an error in place of a code, as OAuth does when access
  // is denied.
  fake.redirectQuery = "?state={state}&error=access_denied";
  EXPECT_FALSE(SignIn(NetworkType::Google)->Success) << "a cancelled authorization";
  fake.redirectQuery = "?state={state}&code={code}";
  // Takes the broker away for the rest of the test, so this case has to stay last.
  Platform::Net::WebAuthenticationBroker::Register(nullptr);
  EXPECT_FALSE(SignIn(NetworkType::Google)->Success) << "a failed authorization";
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SocialAccountsManagerTest, AnUnknownUserIsSignedUpOnceAndOnlyForThatReason) {
  struct Row {
    const char* signInReason;
    int signUpStatus;
    std::size_t signUps;
    bool success;
  };
  // The sign-in answers 404 in each row, so the reason alone decides whether a sign-up follows.
  // The 409 row shows that a refused sign-up is not tried again.
  for (const Row& row : {Row{"user_doesnt_exist", 200, 1, true}, Row{"user_doesnt_exist", 409, 1, false},
                         Row{"wrong_token", 200, 0, false}}) {
    SCOPED_TRACE(std::string(row.signInReason) + " " + std::to_string(row.signUpStatus));
    tandem->User(nullptr);
    // Events add up over the rows, and the checks below expect those of one row only.
    log->events.clear();
    Backend("/users/signin.json", 404, std::string(R"({"status":"error","reason":")") + row.signInReason + "\"}");
    Backend("/users/signup.json", row.signUpStatus,
            row.signUpStatus == 200 ? UserReply : R"({"status":"error","reason":"email_already_exist"})");
    // Requests add up too, so the sign-ups of this row are the difference.
    const auto before = At(std::ref(server), "/users/signup.json").size();
    auto result = SignIn(NetworkType::Facebook);
    auto signUps = At(std::ref(server), "/users/signup.json");
    ASSERT_EQ(signUps.size() - before, row.signUps);
    EXPECT_EQ(result->Success, row.success);
    EXPECT_EQ(result->Provider, NetworkType::Facebook);
    // Follows the number of sign-ups and not the success: the refused one in the 409 row is
    // expected to leave its event too.
    if (row.signUps) {
      EXPECT_EQ(signUps.back().Header("platform"), "windows");
      EXPECT_EQ(Registrations(), std::vector<std::string>{"Facebook/sign_up"});
    } else {
      EXPECT_TRUE(Registrations().empty());
    }
  }
}

TEST_F(SocialAccountsManagerTest, TheSocialSignUpFormsFollowEachProvidersTable) {
  using Text = std::optional<std::string>;
  // "fields" is the complete form in its order, while "values" picks only the entries worth
  // checking.
  struct Row {
    const char* name;
    NetworkType type;
    const char* document;
    std::vector<std::string> fields;
    std::vector<std::pair<std::string, std::string>> values;
  };
  // The tables differ: Facebook sends no raw data and Microsoft no picture address. Missing
  // details are sent as empty fields, not left out. For Facebook, fb_email keeps the surrounding
  // blanks of the profile while email is trimmed.
  const std::vector<Row> rows = {
      {"facebook", NetworkType::Facebook, "facebook",
       {"provider", "fb_id", "fb_email", "fb_token", "fb_url", "name", "email"},
       {{"provider", "facebook"}, {"fb_url", "https://graph.test/fb-77.jpg"}, {"fb_email", " anna@fb.test "},
        {"name", "Anna Kay"}, {"email", "anna@fb.test"}, {"fb_token", "AT-given"}}},
      {"facebook without picture or e-mail", NetworkType::Facebook, "facebookBare",
       {"provider", "fb_id", "fb_email", "fb_token", "fb_url", "name", "email"},
       {{"fb_url", ""}, {"fb_email", ""}, {"email", ""}}},
      {"google", NetworkType::Google, "google",
       {"provider", "gg_id", "gg_email", "gg_name", "gg_url", "gg_token", "gg_data", "name", "email"},
       {{"provider", "google"}, {"gg_url", "https://images.test/gg-55.jpg"}, {"gg_data", Fixture("social.json", "google")}}},
      {"microsoft", NetworkType::Microsoft, "live",
       {"provider", "ms_id", "ms_email", "ms_name", "ms_token", "ms_data", "name", "email"},
       {{"provider", "microsoft"}, {"ms_email", "anna@ms.test"}, {"email", "anna@ms.test"}}},
      {"microsoft without an account address", NetworkType::Microsoft, "liveWithoutAccount",
       {"provider", "ms_id", "ms_email", "ms_name", "ms_token", "ms_data", "name", "email"},
       {{"ms_email", ""}, {"email", ""}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::shared_ptr<NetworkData> data;
    if (row.type == NetworkType::Facebook) data = ReadFixture<FacebookUser>("social.json", row.document);
    else if (row.type == NetworkType::Google) data = ReadFixture<GoogleInfo>("social.json", row.document);
    else data = ReadFixture<LiveUser>("social.json", row.document);
    // The raw text is set by hand because gg_data is expected to be that text, character for
    // character.
    data->Json(Fixture("social.json", row.document));
    auto result = Await(tandem->SignUpSocialsAsync(row.type, data, "AT-given", "someone"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Provider, row.type);
    auto sent = At(std::ref(server), "/users/signup.json").back();
    auto form = Form(sent);
    EXPECT_EQ(Names(form), row.fields);
    for (const auto& [name, value] : row.values) EXPECT_EQ(Value(form, name), value) << name;
    EXPECT_EQ(sent.Header("platform"), "windows");
  }

  const auto before = server.Requests().size();
  auto google = ReadFixture<GoogleInfo>("social.json", "google");
  // A record of another provider's type gives null instead of a sign-up with the wrong fields, and
  // so does a provider without a table. Neither sends a request.
  EXPECT_EQ(Await(tandem->SignUpSocialsAsync(NetworkType::Facebook, google, "AT-given", "")), nullptr);
  EXPECT_EQ(Await(tandem->SignUpSocialsAsync(NetworkType::Instagram, google, "AT-given", "")), nullptr);
  EXPECT_EQ(server.Requests().size(), before);

  // A password of blanks only is left out of the form, but any other is sent untrimmed, because
  // blanks can be part of it.
  for (const auto& [password, sent] : std::vector<std::pair<Text, std::string>>{{"   ", "<absent>"}, {" pw ", " pw "}}) {
    ASSERT_TRUE(Await(tandem->SignUpFbAsync(NetworkType::Facebook, "fb-1", std::nullopt, std::nullopt, "AT-given", "Ann",
                                            std::nullopt, "user", password)));
    auto form = Form(At(std::ref(server), "/users/signup.json").back());
    EXPECT_EQ(Value(form, "password"), sent);
    if (sent != "<absent>") {
      EXPECT_EQ(form.back().first, "password");
    }
  }
  // A missing name for Google, or a missing e-mail for Microsoft below, makes the task fault. The
  // loop of the dispatcher is run by hand so that the failed task itself can be examined.
  auto noName = tandem->SignUpGoogleAsync(NetworkType::Google, "g", "e", "n", "u", "t", "d", std::nullopt, "e", "");
  dispatcher->RunUntil(noName);
  EXPECT_TRUE(noName.IsFaulted());
  noName.Exception();
  auto noEmail = tandem->SignUpMsAsync(NetworkType::Microsoft, "m", "e", "n", "u", "t", "d", "Ann", std::nullopt, "");
  dispatcher->RunUntil(noEmail);
  EXPECT_TRUE(noEmail.IsFaulted());
  noEmail.Exception();
  // The 2 are the two password sign-ups; the faulted calls stopped before sending anything.
  EXPECT_EQ(server.Requests().size(), before + 2);
}

TEST_F(SocialAccountsManagerTest, LoggingOutForgetsTheProvidersTokenAndCookies) {
  ASSERT_TRUE(SignIn(NetworkType::Google)->Success);
  // The user in UserReply has no provider, and the logout is expected to clear what belongs to
  // this one.
  tandem->User()->provider = "google";
  ASSERT_FALSE(broker->AllCookies().empty());
  ASSERT_TRUE(SocialAccountsManager::Instance()->GetAccessToken(NetworkType::Google));
  popup.AnswerAlways(true);
  EXPECT_TRUE(Await(tandem->Logout()));
  EXPECT_EQ(SocialAccountsManager::Instance()->GetAccessToken(NetworkType::Google), std::nullopt);
  for (const auto& cookie : broker->AllCookies()) EXPECT_NE(cookie.Name, "sessiongg");

  ASSERT_TRUE(SignIn(NetworkType::Google)->Success);
  tandem->User()->provider = "google";
  // The second round removes the cookies beforehand, so the logout finds none to delete and still
  // has to succeed and drop the token.
  for (const auto& cookie : broker->AllCookies()) broker->DeleteCookie(cookie);
  EXPECT_TRUE(Await(tandem->Logout())) << "nothing to forget is no failure";
  EXPECT_EQ(SocialAccountsManager::Instance()->GetAccessToken(NetworkType::Google), std::nullopt);
}

}  // namespace
