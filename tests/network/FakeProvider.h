#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "network/requests/NetworkType.h"
#include "platform/security/Base64.h"
#include "platform/security/Hasher.h"
#include "platform/net/Uri.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"

namespace Lumiva::Testing {

// The three sign-in providers on one test server: authorization pages that redirect at once,
// token endpoints that check the PKCE verifier against the challenge, token checks and
// user-information APIs. Redirect URIs are addresses nobody ever requests.
class FakeProvider {
 public:
  struct Provider {
    std::string prefix;  // "/fb", "/gg", "/ms"
    std::string clientId;
    std::string clientSecret;
    std::string redirectUri;
  };

  static const Provider& Of(LumivaPro::Network::NetworkType type) {
    static const Provider facebook{"/fb", "fb-client", "fb-secret-3f9a1c", "https://app.invalid/fb"};
    static const Provider google{"/gg", "gg-client", "gg-secret-7d2e44", "https://app.invalid/oauth"};
    static const Provider live{"/ms", "ms-client", "ms-secret-b81f0e", "http://app.invalid/redirect"};
    switch (type) {
      case LumivaPro::Network::NetworkType::Facebook:
        return facebook;
      case LumivaPro::Network::NetworkType::Google:
        return google;
      default:
        return live;
    }
  }

  explicit FakeProvider(HttpTestServer& server) : server_(server) {
    for (auto type : {LumivaPro::Network::NetworkType::Facebook, LumivaPro::Network::NetworkType::Google,
                      LumivaPro::Network::NetworkType::Microsoft})
      Serve(Of(type));
  }

  // The configuration that points every provider here ("OAuth": {...}), as JSON members.
  std::string ConfigJson() const {
    std::string json;
    const char* names[] = {"Facebook", "Google", "Microsoft"};
    int index = 0;
    for (auto type : {LumivaPro::Network::NetworkType::Facebook, LumivaPro::Network::NetworkType::Google,
                      LumivaPro::Network::NetworkType::Microsoft}) {
      const auto& p = Of(type);
      const std::string base = server_.BaseUrl() + p.prefix;
      if (index) json += ",";
      json += std::string("\"") + names[index++] + "\": {\"AuthorizationEndpoint\": \"" + base +
              "/authorize\", \"TokenEndpoint\": \"" + base + "/token\", \"VerifyUrl\": \"" + base +
              "/verify\", \"RedirectUri\": \"" + p.redirectUri + "\", \"ClientId\": \"" + p.clientId +
              "\", \"ClientSecret\": \"" + p.clientSecret + "\", \"ApiBaseUrl\": \"" + base + "/api/\"}";
    }
    return json;
  }

  // The query the authorization page redirects with: {state}, {code} are filled in. "" answers
  // 200 with a page instead of a redirect.
  std::string redirectQuery = "?state={state}&code={code}&scope=granted";
  // The token reply: "json" or "form" (Facebook's "access_token=…&expires=…"), or a status.
  std::string tokenReply = "json";
  int tokenStatus = 200;
  // A token reply body sent as it is, in place of tokenReply's.
  std::optional<std::string> tokenBody;
  // Where the token endpoint sends the request on with a 307 instead of answering, when set.
  std::string tokenRedirect;
  // The client secret the token endpoint expects, in place of the provider's own.
  std::optional<std::string> clientSecret;
  // The token check's reply and status.
  std::string verifyBody = "{}";
  int verifyStatus = 200;
  // Gates that hold the authorization page and the token reply (open before the server stops).
  Gate* authorizeGate = nullptr;
  Gate* tokenGate = nullptr;

  // Every token handed out, in order.
  std::vector<std::string> Tokens() const {
    std::lock_guard lock(mutex_);
    return tokens_;
  }
  // What went wrong in a request the fake refused; empty when all were right.
  std::vector<std::string> Complaints() const {
    std::lock_guard lock(mutex_);
    return complaints_;
  }

 private:
  void Complain(std::string what) {
    std::lock_guard lock(mutex_);
    complaints_.push_back(std::move(what));
  }

  void Serve(const Provider& p) {
    server_.Handle("GET", p.prefix + "/authorize", [this, p](const RecordedRequest& request, httplib::Response& reply) {
      if (authorizeGate) authorizeGate->Wait();
      for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
               {"response_type", "code"}, {"client_id", p.clientId}, {"redirect_uri", p.redirectUri},
               {"code_challenge_method", "S256"}})
        if (request.Field(name) != expected) Complain("authorize: " + name);
      auto state = request.Field("state").value_or("");
      auto challenge = request.Field("code_challenge").value_or("");
      if (state.empty() || challenge.empty() || !request.Field("scope")) Complain("authorize: state, challenge or scope");
      reply.set_header("Set-Cookie", "session" + p.prefix.substr(1) + "=yes; Path=/");
      if (redirectQuery.empty()) {
        reply.set_content("<html>sign in</html>", "text/html");
        return;
      }
      std::string code;
      {
        std::lock_guard lock(mutex_);
        code = "code-" + std::to_string(++codes_) + "/x";
        challenges_[code] = challenge;
      }
      std::string query = redirectQuery;
      Replace(query, "{state}", state);
      Replace(query, "{code}", Platform::Net::Uri::EscapeDataString(code));
      reply.set_redirect(p.redirectUri + query);
    });
    server_.Handle("POST", p.prefix + "/token", [this, p](const RecordedRequest& request, httplib::Response& reply) {
      if (tokenGate) tokenGate->Wait();
      if (!tokenRedirect.empty()) {
        reply.set_redirect(tokenRedirect, 307);
        return;
      }
      auto code = request.Field("code").value_or("");
      auto verifier = request.Field("code_verifier").value_or("");
      std::string challenge;
      {
        std::lock_guard lock(mutex_);
        challenge = challenges_[code];
      }
      // The form as the server's own parser decodes it, compared field by field.
      std::vector<std::pair<std::string, std::string>> expected{
          {"code", code},         {"redirect_uri", p.redirectUri}, {"client_id", p.clientId},
          {"client_secret", clientSecret.value_or(p.clientSecret)}, {"code_verifier", verifier},
          {"scope", ""},          {"grant_type", "authorization_code"}};
      auto fields = request.Fields;
      std::sort(expected.begin(), expected.end());
      std::sort(fields.begin(), fields.end());
      if (fields != expected) Complain("token: form " + request.Body);
      if (request.Body.find("code=") != 0) Complain("token: the code first " + request.Body);
      auto digest = Platform::Security::Hasher::Compute(Platform::Security::HashAlgorithm::Sha256, verifier);
      if (challenge.empty() || Platform::Security::Base64::EncodeUrl(digest) != challenge) Complain("token: verifier");
      reply.status = tokenStatus;
      std::string token;
      {
        std::lock_guard lock(mutex_);
        token = "AT-" + p.prefix.substr(1) + "-" + std::to_string(tokens_.size() + 1);
        if (tokenStatus / 100 == 2) tokens_.push_back(token);
      }
      if (tokenBody)
        reply.set_content(*tokenBody, "text/plain");
      else if (tokenReply == "form")
        reply.set_content("access_token=" + token + "&expires=5183999", "text/plain");
      else
        reply.set_content(R"({"access_token":")" + token + R"(","token_type":"Bearer","expires_in":3600})",
                          "application/json");
    });
    server_.Handle("GET", p.prefix + "/verify", [this](const RecordedRequest&, httplib::Response& reply) {
      reply.status = verifyStatus;
      reply.set_content(verifyBody, "application/json");
    });
  }

  static void Replace(std::string& text, const std::string& what, const std::string& with) {
    auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
  }

  HttpTestServer& server_;
  mutable std::mutex mutex_;
  int codes_ = 0;
  std::map<std::string, std::string> challenges_;
  std::vector<std::string> tokens_;
  std::vector<std::string> complaints_;
};

}  // namespace Lumiva::Testing
