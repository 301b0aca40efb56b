#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/oauth/Oauth2Util.h"
#include "network/requests/RequestPropertyMap.h"
#include "platform/net/HttpResponseMessage.h"
#include "platform/runtime/Object.h"
#include "platform/storage/Stream.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network {

class RequestController;

// One attempt to get a provider's access token: the OAuth 2.0 authorization-code flow with PKCE
// (S256) in the web authentication broker, the state check, the code exchange, and the kept
// token. The attempt completes once: true (a usable token is kept), false, cancelled, or with a
// failure. No token, code, verifier or secret is ever logged; addresses are logged by host only.
class Oauth2Authorizer : public Platform::Runtime::Object {
 public:
  static constexpr std::string_view code_challenge_method = "S256";

  explicit Oauth2Authorizer(std::shared_ptr<Oauth2Util> util);

  const std::string& code_verifier() const { return code_verifier_; }
  const std::string& state() const { return state_; }
  const std::string& code_challenge() const { return code_challenge_; }

  // `param` holds the "scope" ("" without param; a param without it fails the attempt). With
  // `tryGetCachedAccessToken` a kept token is checked at the provider before the broker opens.
  virtual Platform::Threading::Task<bool> StartAuthorizeAsync(
      std::shared_ptr<RequestPropertyMap> param, Platform::Threading::CancellationToken cancelToken,
      bool tryGetCachedAccessToken = true, std::shared_ptr<Platform::Runtime::Object> continuationData = nullptr);
  Platform::Threading::Task<bool> StartAuthorizeAsync(Platform::Threading::CancellationToken cancelToken,
                                                      std::shared_ptr<Platform::Runtime::Object> continuationData = nullptr);
  // Forgets the kept token and the broker's cookies for the authorization address.
  virtual void Oauth2LogOut();
  // The code step, given the address the broker ended at.
  virtual void RequestAccessToken(std::string codeUri);
  // The token of a successful token reply, or none.
  virtual std::optional<std::string> GetAccessToken(const Platform::Net::HttpResponseMessage& reply,
                                                    std::shared_ptr<Platform::Storage::Stream> body);

  static std::string base64urlencodeNoPadding(std::span<const std::uint8_t> buffer);
  static std::vector<std::uint8_t> sha256(std::string_view text);
  static std::string randomDataBase64url(std::size_t length);
  void TrySetResult(bool success);

 protected:
  std::shared_ptr<Oauth2Util> oauth2Util;
  Platform::Threading::TaskCompletionSource<bool> oauthSource;

 private:
  std::shared_ptr<Oauth2Authorizer> Self();
  // The name of the first setting that is empty, or none.
  std::optional<std::string> MissingSetting() const;
  Platform::Net::Uri StartUri(const std::string& scope) const;
  std::shared_ptr<RequestController> TokenRequest(const std::string& code) const;
  std::shared_ptr<RequestController> VerifyRequest(const std::string& token) const;
  void Fail(std::exception_ptr failure);
  // A step's request failed: false, or cancelled when the attempt was.
  void FailStep();

  // The detached steps: each completes the attempt itself and never ends faulted.
  static Platform::Threading::Task<void> BrokerFlow(std::shared_ptr<Oauth2Authorizer> self,
                                                    std::shared_ptr<RequestPropertyMap> param);
  static Platform::Threading::Task<void> GetTokenFromCode(std::shared_ptr<Oauth2Authorizer> self, std::string code);
  static Platform::Threading::Task<void> CheckKeptToken(std::shared_ptr<Oauth2Authorizer> self,
                                                        std::shared_ptr<RequestPropertyMap> param, std::string token);

  std::string code_verifier_;
  std::string state_;
  std::string code_challenge_;
  Platform::Threading::CancellationToken cancelToken_;
  Platform::Threading::CancellationTokenRegistration registration_;
};

// Facebook's token reply may be a form ("access_token=…&expires=…").
class FacebookOauth2Authorizer : public Oauth2Authorizer {
 public:
  explicit FacebookOauth2Authorizer(std::shared_ptr<FacebookOauthUtil> util);

  std::optional<std::string> GetAccessToken(const Platform::Net::HttpResponseMessage& reply,
                                            std::shared_ptr<Platform::Storage::Stream> body) override;
};

}  // namespace LumivaPro::Network
