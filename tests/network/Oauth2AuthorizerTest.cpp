/*
 * Drives the OAuth authorizer through whole sign-ins against FakeProvider: the broker opens the
 * authorization page, the redirect is checked, the code is exchanged for a token, and the token
 * lands in the credential store. Most tests vary one step by setting a field of the fake, then
 * check the attempt's outcome, the kept token and the number of requests. Requests and log records
 * pile up within a test, so loops compare counts with a value taken before the attempt.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "OAuthTesting.h"
#include "network/accounts/CredentialNames.h"
#include "network/oauth/Oauth2Authorizer.h"
#include "network/oauth/Oauth2Util.h"
#include "platform/runtime/Ascii.h"
#include "platform/storage/AppConfig.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::FakeProvider;
using Lumiva::Testing::RecordedRequest;
using Platform::Threading::CancellationToken;
using Platform::Threading::CancellationTokenSource;

namespace {

struct Case {
  NetworkType type;
  std::string keyName;
};
// The order is relied on: other tests index this list with 0 for Facebook, 1 for Google and 2 for
// Microsoft.
const std::vector<Case> Providers = {{NetworkType::Facebook, "facebookAccessToken"},
                                     {NetworkType::Google, "googleAccessToken"},
                                     {NetworkType::Microsoft, "liveAccessToken"}};

// Facebook alone has an authorizer class of its own; the other two share the base class and differ
// only in the util object they are given.
std::shared_ptr<Oauth2Authorizer> AuthorizerFor(NetworkType type) {
  switch (type) {
    case NetworkType::Facebook:
      return std::make_shared<FacebookOauth2Authorizer>(FacebookOauthUtil::Instance());
    case NetworkType::Google:
      return std::make_shared<Oauth2Authorizer>(GoogleOauthUtil::Instance());
    default:
      return std::make_shared<Oauth2Authorizer>(LiveOauthUtil::Instance());
  }
}

// StartAuthorizeAsync needs an entry under exactly this key; with a differently named one the
// attempt faults.
std::shared_ptr<RequestPropertyMap> Scope(std::string scope) {
  return std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"scope", std::move(scope)}});
}

class Oauth2AuthorizerTest : public Lumiva::Testing::OAuthTest {
 protected:
  // The verifier is random for each authorizer, so it can join the list of secrets only once the
  // authorizer exists.
  std::shared_ptr<Oauth2Authorizer> Make(NetworkType type) {
    auto authorizer = AuthorizerFor(type);
    secrets.push_back(authorizer->code_verifier());
    return authorizer;
  }
  // Matches the end of the path, so it counts the requests of all three providers together and
  // over the whole test.
  std::size_t Sent(const std::string& suffix) {
    std::size_t count = 0;
    for (const auto& request : providerServer.Requests())
      if (request.Path.ends_with(suffix)) ++count;
    return count;
  }
  // Gives nullopt when no token is stored under the name.
  std::optional<std::string> Kept(const std::string& name) { return store->Retrieve("LumivaPro", name); }
};

TEST_F(Oauth2AuthorizerTest, EachProviderSignsInThroughTheBrokerAndKeepsItsToken) {
  // A signed-in user with a key is present so that the missing x-api-key header on the token
  // request means something: there is a key that could have been sent.
  Lumiva::Testing::SignedIn signedIn("u1", "K-SIGNED-IN");
  secrets.push_back("K-SIGNED-IN");
  for (const auto& c : Providers) {
    SCOPED_TRACE(c.keyName);
    const auto& p = FakeProvider::Of(c.type);
    auto authorizer = Make(c.type);
    EXPECT_TRUE(Await(authorizer->StartAuthorizeAsync(Scope("email public_profile"), CancellationToken(), false)));
    ASSERT_TRUE(fake.Complaints().empty()) << fake.Complaints()[0];
    ASSERT_FALSE(fake.Tokens().empty());
    EXPECT_EQ(Kept(c.keyName), fake.Tokens().back());

    RecordedRequest authorize, token;
    for (const auto& request : providerServer.Requests()) {
      if (request.Path == p.prefix + "/authorize") authorize = request;
      if (request.Path == p.prefix + "/token") token = request;
    }
    // Compared as one string, which fixes the order of the fields and the escaping: the space in
    // the scope must be %20, not a plus sign.
    EXPECT_EQ(authorize.RawQuery, "response_type=code&scope=email%20public_profile&redirect_uri=" +
                                      Platform::Net::Uri::EscapeDataString(p.redirectUri) + "&client_id=" + p.clientId +
                                      "&state=" + authorizer->state() + "&code_challenge=" + authorizer->code_challenge() +
                                      "&code_challenge_method=S256");
    for (const char* identifying : {"deviceid", "segments", "experiments", "x-api-key"})
      EXPECT_EQ(token.Header(identifying), std::nullopt) << identifying;
    // Only the start of the value is compared, so a charset parameter after it is allowed.
    EXPECT_EQ(token.Header("Content-Type").value_or("").rfind("application/x-www-form-urlencoded", 0), 0u);
  }
  for (const auto& request : broker->Requested())
    EXPECT_NE(Platform::Net::Uri(request).Host(), "app.invalid") << "the redirect address is never requested";
}

// A missing or foreign state gives false even when a code is present. A matching state without a
// code, as when the person declines, cancels the attempt. Only a matching state with a code leads
// to a token request, wherever the two stand in the query.
TEST_F(Oauth2AuthorizerTest, TheRedirectDecidesBetweenATokenFalseAndCancelled) {
  enum Outcome { True, False, Cancelled };
  struct Row {
    std::string redirect;
    Outcome outcome;
    bool tokenRequested;
  };
  // In the third row the fragment must not become part of the code: the fake looks the code up
  // exactly as it issued it, and code-3/x#_=_ would find no challenge and cause a complaint.
  for (const Row& row : {Row{"?state={state}&code={code}&scope=granted", True, true},
                         Row{"?scope=granted&state={state}&code={code}", True, true},
                         Row{"?state={state}&code={code}#_=_", True, true},
                         Row{"?state=someone-else&code={code}", False, false},
                         Row{"?code={code}&scope=granted", False, false},
                         Row{"?state={state}&scope=granted", Cancelled, false},
                         Row{"?error_code=200&error=denied&state={state}", Cancelled, false},
                         Row{"", False, false}}) {
    SCOPED_TRACE(row.redirect.empty() ? "a page without a redirect" : row.redirect);
    fake.redirectQuery = row.redirect;
    const auto before = Sent("/token");
    auto attempt = Make(NetworkType::Facebook)->StartAuthorizeAsync(Scope("email"), CancellationToken(), false);
    dispatcher->RunUntil(attempt);
    EXPECT_EQ(attempt.IsCanceled(), row.outcome == Cancelled);
    // Result() is read only for attempts that were not cancelled, since a cancelled one has no
    // value to give.
    if (row.outcome != Cancelled) {
      ASSERT_TRUE(attempt.IsCompletedSuccessfully());
      EXPECT_EQ(attempt.Result(), row.outcome == True);
    }
    EXPECT_EQ(Sent("/token") - before, row.tokenRequested ? 1u : 0u);
    EXPECT_TRUE(fake.Complaints().empty());
  }
}

TEST_F(Oauth2AuthorizerTest, TokenRepliesAreReadAsJsonOrAsFacebooksForm) {
  struct Row {
    NetworkType type;
    std::string reply;
  };
  for (const Row& row : {Row{NetworkType::Facebook, "json"}, Row{NetworkType::Google, "json"},
                         Row{NetworkType::Microsoft, "json"}, Row{NetworkType::Facebook, "form"}}) {
    SCOPED_TRACE(row.reply);
    fake.tokenReply = row.reply;
    EXPECT_TRUE(Await(Make(row.type)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false)));
    EXPECT_EQ(Kept(Providers[row.type == NetworkType::Facebook ? 0 : row.type == NetworkType::Google ? 1 : 2].keyName),
              fake.Tokens().back());
  }

  // The Google row above stored a token; it is removed so that an empty slot afterwards shows that
  // the reply with status 400 kept nothing.
  store->Remove("LumivaPro", "googleAccessToken");
  fake.tokenReply = "json";
  fake.tokenStatus = 400;
  EXPECT_FALSE(Await(Make(NetworkType::Google)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false)));
  EXPECT_EQ(Kept("googleAccessToken"), std::nullopt);
}

// A generated secret holds characters the form encoding must escape; the endpoint's own parser
// decodes the body and compares each field.
TEST_F(Oauth2AuthorizerTest, TheTokenRequestIsAFormThatCarriesEveryCharacterOfTheSecret) {
  // Unescaped, the & and = would split the form, + would be read as a space and % would start an
  // escape. The last two bytes are one UTF-8 character and must be escaped byte by byte.
  const std::string secret = ":/?#[]@!$&'()*+,;=% \xC3\xBC";
  const auto name = Platform::Storage::AppConfig::EnvironmentName("OAuth.Google.ClientSecret");
  folders.SetEnvironment(name, secret);
  Platform::Storage::AppConfig::Reload();
  // The fake compares the decoded form with this value, so both sides have to be given the same
  // secret.
  fake.clientSecret = secret;
  secrets.push_back(secret);
  EXPECT_TRUE(Await(Make(NetworkType::Google)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false)));
  EXPECT_TRUE(fake.Complaints().empty()) << fake.Complaints()[0];
  EXPECT_EQ(Kept("googleAccessToken"), fake.Tokens().back());
  folders.SetEnvironment(name, std::nullopt);
  Platform::Storage::AppConfig::Reload();
}

// A token goes into Authorization headers later: one that could add a header, or that no provider
// would send, is refused before it is kept, and the attempt ends with false.
TEST_F(Oauth2AuthorizerTest, ATokenThatCannotBeKeptEndsTheAttemptWithFalse) {
  struct Row {
    const char* name;
    NetworkType type;
    std::string body;
  };
  // The sizes are 3 and 10 times 1,048,576 characters. In the third row the line break is
  // percent-encoded and exists only after decoding, so the check has to look at the decoded token
  // and not at the raw body. The JSON rows do the same through JSON escapes.
  const Row rows[] = {
      {"a form of 3 MB", NetworkType::Facebook, "access_token=AT-" + std::string(3 << 20, 'A') + "&expires=1"},
      {"a form of 10 MB", NetworkType::Facebook, "access_token=AT-" + std::string(10 << 20, 'A')},
      {"a line break in a form", NetworkType::Facebook, "access_token=AT-1%0D%0AX-Injected:%201&expires=1"},
      {"a line break in JSON", NetworkType::Google, R"({"access_token":"AT-2\r\nX-Injected: 1"})"},
      {"a control character in JSON", NetworkType::Microsoft, R"({"access_token":"AT-3\u0007"})"},
      {"a byte of another encoding", NetworkType::Google, "{\"access_token\":\"AT-4\xC2\x85\"}"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string key = Providers[row.type == NetworkType::Facebook ? 0 : row.type == NetworkType::Google ? 1 : 2].keyName;
    // The slot is emptied first, so a token kept by an earlier row cannot hide that this one
    // stored something.
    store->Remove("LumivaPro", key);
    fake.tokenBody = row.body;
    const auto logged = log->records.size();
    EXPECT_FALSE(Await(Make(row.type)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false)));
    EXPECT_EQ(Kept(key), std::nullopt);
    // A refusal leaves exactly one log record, and its length is bounded: a record that quoted the
    // oversized token would run to millions of characters.
    ASSERT_EQ(log->records.size(), logged + 1);
    EXPECT_LT(log->records.back().size(), 1000u);
  }
  // The form is read by its pairs: the token is the value of the pair named exactly so.
  fake.tokenBody = "expires=1&x_access_token=no&access_token=AT-5%2B1";
  // The pair x_access_token comes first and ends in the right name, yet it must be passed over.
  // The value AT-5%2B1 decodes to AT-5+1.
  EXPECT_TRUE(Await(Make(NetworkType::Facebook)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false)));
  EXPECT_EQ(Kept("facebookAccessToken"), "AT-5+1");
}

// The client secret, the code and the verifier stay with the token endpoint's origin.
TEST_F(Oauth2AuthorizerTest, TheTokenRequestNeverFollowsARedirectToAnotherOrigin) {
  Lumiva::Testing::HttpTestServer elsewhere;
  // The fake answers with a 307, which asks the client to repeat the POST with its body, so
  // following it would carry the whole form to the other server.
  fake.tokenRedirect = elsewhere.BaseUrl() + "/token";
  EXPECT_FALSE(Await(Make(NetworkType::Google)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false)));
  EXPECT_TRUE(elsewhere.Requests().empty());
  EXPECT_EQ(Kept("googleAccessToken"), std::nullopt);
  // One request to the provider shows that the attempt got as far as the token step and was not
  // repeated there.
  EXPECT_EQ(Sent("/token"), 1u);
}

// A window closed by the person, or one that never reaches the redirect, says so in the log; it is
// not a redirect with the wrong state.
TEST_F(Oauth2AuthorizerTest, AWindowThatEndsWithoutTheRedirectLogsTheBrokersStatus) {
  const auto& google = FakeProvider::Of(NetworkType::Google);
  for (const char* row : {"closed", "looping"}) {
    SCOPED_TRACE(row);
    if (std::string(row) == "closed") {
      // An empty query makes the fake answer with a plain page, so the broker never sees the
      // redirect address.
      fake.redirectQuery = "";
    } else {
      providerServer.Handle("GET", google.prefix + "/authorize", [](const RecordedRequest& request, httplib::Response& reply) {
        // Redirects to itself with the same query, so each hop leads to the same page and never to
        // the redirect address.
        reply.set_redirect(request.Path + "?" + request.RawQuery);
      });
    }
    const auto logged = log->records.size();
    EXPECT_FALSE(Await(Make(NetworkType::Google)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false)));
    ASSERT_EQ(log->records.size(), logged + 1);
    // Both endings are logged with the same broker status. The word state must not appear, because
    // that would report a mismatch that did not happen.
    EXPECT_NE(log->records.back().find("UserCancel"), std::string::npos) << log->records.back();
    EXPECT_EQ(log->records.back().find("state"), std::string::npos) << log->records.back();
    EXPECT_EQ(Sent("/token"), 0u);
  }
}

// Two kinds of failure are kept apart: a missing scope or a missing broker faults the task, while
// an empty provider setting ends the attempt with false.
TEST_F(Oauth2AuthorizerTest, BadStartsFailBeforeAnythingIsSent) {
  auto withoutScope = Make(NetworkType::Google)->StartAuthorizeAsync(
      std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"scopes", "x"}}), CancellationToken(), false);
  dispatcher->RunUntil(withoutScope);
  EXPECT_TRUE(withoutScope.IsFaulted());
  // Reading the exception marks the fault as observed; otherwise the fixture's teardown would
  // count it and fail the test.
  withoutScope.Exception();

  for (const char* setting : {"AuthorizationEndpoint", "TokenEndpoint", "VerifyUrl", "ClientId", "ClientSecret",
                              "RedirectUri"}) {
    SCOPED_TRACE(setting);
    auto name = Platform::Storage::AppConfig::EnvironmentName(std::string("OAuth.Google.") + setting);
    // An empty environment value takes precedence over the one in config.json, which blanks a
    // single setting and leaves the rest valid.
    folders.SetEnvironment(name, "");
    Platform::Storage::AppConfig::Reload();
    // Taken before each attempt; equal counts afterwards show that neither a window was opened nor
    // a request sent.
    const auto opened = broker->Opened();
    const auto requests = providerServer.Requests().size();
    EXPECT_FALSE(Await(Make(NetworkType::Google)->StartAuthorizeAsync(Scope("s"), CancellationToken(), true)));
    EXPECT_EQ(broker->Opened(), opened);
    EXPECT_EQ(providerServer.Requests().size(), requests);
    folders.SetEnvironment(name, std::nullopt);
    Platform::Storage::AppConfig::Reload();
  }
  // The refusals write log lines, and none of them may contain Google's client id.
  for (const auto& line : log->records) EXPECT_EQ(line.find("gg-client"), std::string::npos) << line;

  Platform::Net::WebAuthenticationBroker::Register(nullptr);
  auto noBroker = Make(NetworkType::Google)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false);
  dispatcher->RunUntil(noBroker);
  ASSERT_TRUE(noBroker.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(noBroker.Exception()), Platform::Runtime::InvalidOperationException);
}

TEST_F(Oauth2AuthorizerTest, TheVerifierStateAndChallengeFollowRfc7636) {
  auto first = Make(NetworkType::Google);
  auto second = Make(NetworkType::Google);
  EXPECT_NE(first->code_verifier(), second->code_verifier());
  EXPECT_NE(first->state(), second->state());
  EXPECT_NE(first->code_verifier(), first->state());
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (const auto& text : {first->code_verifier(), first->state(), second->code_verifier(), first->code_challenge()}) {
    // 32 bytes are 256 bits, which at 6 bits a character need 43 characters once the padding is
    // dropped. The challenge has the same length because SHA-256 also gives 32 bytes.
    EXPECT_EQ(text.size(), 43u);
    EXPECT_EQ(text.find_first_not_of(alphabet), std::string::npos) << text;
  }
  EXPECT_EQ(first->code_challenge(),
            Oauth2Authorizer::base64urlencodeNoPadding(Oauth2Authorizer::sha256(first->code_verifier())));
  // A fixed verifier and challenge pair. The comparison above runs the same functions on both
  // sides and could not notice an error inside them; this one can.
  EXPECT_EQ(Oauth2Authorizer::base64urlencodeNoPadding(
                Oauth2Authorizer::sha256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

// With the last argument true, a kept token is first sent to the provider's check. If it passes,
// the attempt succeeds without opening the broker; otherwise a full sign-in follows, so the result
// is true in each row.
TEST_F(Oauth2AuthorizerTest, AKeptTokenIsReusedOnlyAfterASuccessfulCheck) {
  struct Row {
    const char* name;
    std::optional<std::string> kept;
    int status;
    std::string body;
    bool brokerOpens;
  };
  // A status of 200 is not enough: the third row is refused because its body holds an error. An
  // empty kept token counts as none, so it costs no check request.
  for (const Row& row : {Row{"none kept", std::nullopt, 200, "{}", true},
                         Row{"accepted", "AT-kept-1", 200, "{}", false},
                         Row{"refused by error", "AT-kept-2", 200, R"({"error":{"code":190}})", true},
                         Row{"refused by status", "AT-kept-3", 401, "{}", true},
                         Row{"empty", "", 200, "{}", true}}) {
    SCOPED_TRACE(row.name);
    if (row.kept) store->Store("LumivaPro", "facebookAccessToken", *row.kept);
    else store->Remove("LumivaPro", "facebookAccessToken");
    fake.verifyStatus = row.status;
    fake.verifyBody = row.body;
    const auto opened = broker->Opened();
    const auto checks = Sent("/verify");
    EXPECT_TRUE(Await(Make(NetworkType::Facebook)->StartAuthorizeAsync(Scope("email"), CancellationToken(), true)));
    EXPECT_EQ(broker->Opened() - opened, row.brokerOpens ? 1u : 0u);
    EXPECT_EQ(Sent("/verify") - checks, row.kept && !row.kept->empty() ? 1u : 0u);
  }
  for (const auto& request : providerServer.Requests()) {
    if (!request.Path.ends_with("/verify")) continue;
    // The check request goes out without the default headers and carries the token as a field of
    // the request.
    EXPECT_EQ(request.Header("user-agent"), std::nullopt) << "no default header";
    EXPECT_EQ(request.Header("x-api-key"), std::nullopt);
    EXPECT_TRUE(request.Field("access_token"));
  }
}

// A token cancelled beforehand gives a faulted task holding OperationCanceledException, already
// complete when the call returns. Cancelling later puts the task in the cancelled state instead.
TEST_F(Oauth2AuthorizerTest, CancellationFaultsBeforeTheStartAndCancelsOnTheWay) {
  CancellationTokenSource already;
  already.Cancel();
  auto early = Make(NetworkType::Google)->StartAuthorizeAsync(Scope("s"), already.Token(), false);
  ASSERT_TRUE(early.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(early.Exception()), Platform::Threading::OperationCanceledException);

  for (bool atToken : {false, true}) {
    SCOPED_TRACE(atToken ? "during the token request" : "during the broker");
    store->Remove("LumivaPro", "googleAccessToken");
    const std::string held = atToken ? "/token" : "/authorize";
    Lumiva::Testing::Gate gate;
    (atToken ? fake.tokenGate : fake.authorizeGate) = &gate;
    const auto before = Sent(held);
    CancellationTokenSource source;
    std::weak_ptr<Oauth2Authorizer> alive;
    Platform::Threading::Task<bool> attempt;
    {
      // The only strong reference held by the test ends with this block. From then on the running
      // steps alone keep the authorizer alive, so alive expires once they have finished.
      auto authorizer = Make(NetworkType::Google);
      alive = authorizer;
      attempt = authorizer->StartAuthorizeAsync(Scope("s"), source.Token(), false);
    }
    // Waits until the server has received the request and holds it at the gate, so the
    // cancellation falls in a known step.
    dispatcher->RunUntil([&] { return Sent(held) > before; });
    source.Cancel();
    // Checked while the gate is still closed: the attempt ends at once and does not wait for the
    // server's answer.
    EXPECT_TRUE(attempt.IsCanceled());
    gate.Open();
    // The steps on the way end by themselves, keeping nothing; the attempt stays cancelled.
    dispatcher->RunUntil([&] { return alive.expired(); });
    EXPECT_TRUE(attempt.IsCanceled());
    EXPECT_EQ(Kept("googleAccessToken"), std::nullopt);
    // The gate is local to this pass, so the fake must let go of it before the next pass and
    // before teardown, which opens whatever gates are still set.
    fake.tokenGate = fake.authorizeGate = nullptr;
  }
}

TEST_F(Oauth2AuthorizerTest, LogOutForgetsTheTokenAndTheBrokersCookies) {
  EXPECT_TRUE(Await(Make(NetworkType::Google)->StartAuthorizeAsync(Scope("s"), CancellationToken(), false)));
  // The fake's authorization page sets one session cookie for each provider, and only Google was
  // visited.
  ASSERT_EQ(broker->AllCookies().size(), 1u);
  ASSERT_TRUE(Kept("googleAccessToken"));
  // A new authorizer can log out a token it did not obtain, since the token lives in the store and
  // the cookies in the broker.
  Make(NetworkType::Google)->Oauth2LogOut();
  EXPECT_EQ(Kept("googleAccessToken"), std::nullopt);
  EXPECT_TRUE(broker->AllCookies().empty());
  Make(NetworkType::Google)->Oauth2LogOut();  // nothing left to forget
  EXPECT_TRUE(broker->AllCookies().empty());
}

}  // namespace
