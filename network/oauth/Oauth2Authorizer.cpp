/*
 * Runs one OAuth 2.0 sign-in from the start address to the stored token. StartAuthorizeAsync gives
 * its caller the task of oauthSource and starts a detached coroutine: CheckKeptToken when a stored
 * token is to be tried, otherwise BrokerFlow. BrokerFlow opens the window, RequestAccessToken
 * checks the state and takes the code, and GetTokenFromCode exchanges the code, stores the token
 * and reports true. The steps share the verifier, state and cancellation token held by the object,
 * and whichever settles oauthSource first decides the outcome, so one object serves one attempt.
 */
#include "network/oauth/Oauth2Authorizer.h"

#include "network/accounts/AccountSecrets.h"
#include "network/requests/LumivaRequestConnection.h"
#include "network/replies/ReplyReading.h"
#include "network/requests/RequestController.h"
#include "network/replies/ResponseHandler.h"
#include "network/accounts/TokenInfo.h"
#include "network/oauth/TokenText.h"
#include "platform/json/Document.h"
#include "platform/net/HttpContent.h"
#include "platform/net/WebAuthenticationBroker.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Base64.h"
#include "platform/security/CryptographicRandom.h"
#include "platform/security/Hasher.h"
#include "platform/storage/MemoryStream.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

using Platform::Net::Uri;
using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

namespace {

// The log takes an exception, so the message is wrapped in one that is not thrown; the sign-in
// goes on to settle its own result.
void Log(const std::string& message) {
  Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::InvalidOperationException(message)));
}

// Copies the bytes, so the stream stays valid after the text is gone.
std::shared_ptr<Platform::Storage::Stream> StreamOf(const std::string& text) {
  return std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The raw (still percent-encoded) value of the query parameter named exactly `name`. Only the
// query counts: a fragment ("#_=_") is not part of it.
std::optional<std::string> QueryValue(std::string_view address, std::string_view name) {
  // For "r?code=a%2Fb&state=s#_=_" and the name "code", the query becomes "code=a%2Fb&state=s" and
  // the result is "a%2Fb", which the caller still has to unescape. The first match wins.
  auto question = address.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  auto query = address.substr(question + 1);
  query = query.substr(0, query.find('#'));
  while (!query.empty()) {
    auto end = query.find('&');
    auto pair = query.substr(0, end);
    auto equals = pair.find('=');
    // The whole name is compared, so "code" does not match "code_x=1". A pair without "=" counts
    // as a name with an empty value, which differs from nullopt for a missing name.
    if (pair.substr(0, equals) == name)
      return std::string(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return std::nullopt;
}

// "access_token" of a body read as one flat object whose values are taken as text.
std::optional<std::string> FlatAccessToken(const std::string& text) {
  auto document = Platform::Json::Document::Parse(text);
  if (document.IsEmpty() || document.Root().GetKind() != Platform::Json::Node::Kind::Object) return std::nullopt;
  auto member = document.Root().Find("access_token");
  // A JSON null counts as no token. Other values that are not strings are taken as their JSON
  // text, so the number 123 gives "123".
  if (!member || member->IsNull()) return std::nullopt;
  if (member->GetKind() == Platform::Json::Node::Kind::String) return member->GetString();
  return member->ToJson();
}

const char* StatusName(Platform::Net::WebAuthenticationStatus status) {
  switch (status) {
    case Platform::Net::WebAuthenticationStatus::Success:
      return "Success";
    case Platform::Net::WebAuthenticationStatus::UserCancel:
      return "UserCancel";
    case Platform::Net::WebAuthenticationStatus::ErrorHttp:
      return "ErrorHttp";
  }
  // Reached for a status outside the cases above, so the log line has a text in that case too.
  return "unknown";
}

// The type behind an exception_ptr can be learnt only by rethrowing it, so the exception is thrown
// and caught here and does not leave the function.
bool IsCancellation(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Platform::Threading::OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

Oauth2Authorizer::Oauth2Authorizer(std::shared_ptr<Oauth2Util> util) : oauth2Util(std::move(util)) {
  if (!oauth2Util) throw Platform::Runtime::ArgumentNullException("util");
  // 32 random bytes are 256 bits, which make 43 base64url characters without padding, the shortest
  // verifier PKCE allows. A smaller count would be too short.
  code_verifier_ = randomDataBase64url(32);
  state_ = randomDataBase64url(32);
  // Must follow the verifier, since it is the hash of its text, not of the random bytes. The
  // challenge goes out in the start address; the verifier itself is sent with the code exchange,
  // where the provider can compare the two.
  code_challenge_ = base64urlencodeNoPadding(sha256(code_verifier_));
}

std::string Oauth2Authorizer::base64urlencodeNoPadding(std::span<const std::uint8_t> buffer) {
  return Platform::Security::Base64::EncodeUrl(buffer);
}

std::vector<std::uint8_t> Oauth2Authorizer::sha256(std::string_view text) {
  return Platform::Security::Hasher::Compute(Platform::Security::HashAlgorithm::Sha256, text);
}

std::string Oauth2Authorizer::randomDataBase64url(std::size_t length) {
  return base64urlencodeNoPadding(Platform::Security::CryptographicRandom::Generate(length));
}

// Lets code outside the class settle the attempt. If a step has already settled it, the call
// changes nothing.
void Oauth2Authorizer::TrySetResult(bool success) { oauthSource.TrySetResult(success); }

// Each detached step takes this pointer, which keeps the attempt alive while a request is pending.
// The object must therefore be owned by a shared_ptr before a sign-in starts.
std::shared_ptr<Oauth2Authorizer> Oauth2Authorizer::Self() {
  return std::static_pointer_cast<Oauth2Authorizer>(shared_from_this());
}

// Hands the exception on to whoever awaits the attempt, unlike FailStep, which turns a failure
// into false. Cancellation is told apart so that it ends as cancelled and not as a fault.
void Oauth2Authorizer::Fail(std::exception_ptr failure) {
  if (IsCancellation(failure)) oauthSource.TrySetCanceled(cancelToken_);
  else oauthSource.TrySetException(failure);
}

void Oauth2Authorizer::FailStep() {
  // A request the cancellation aborted may end before the cancellation reaches the attempt.
  if (cancelToken_.IsCancellationRequested()) oauthSource.TrySetCanceled(cancelToken_);
  else oauthSource.TrySetResult(false);
}

// Checks in the order of the list and stops at the first empty value. The result is the setting's
// label and not its value, so the caller can log it without exposing the secret.
std::optional<std::string> Oauth2Authorizer::MissingSetting() const {
  const std::pair<const char*, std::string> settings[] = {
      {"authorization endpoint", oauth2Util->oauth2AuthorizationEndPoint()},
      {"token endpoint", oauth2Util->oauth2AccessTokenEndPoint()},
      {"token check address", oauth2Util->oauth2AccessTokenVerifyUrl()},
      {"client id", oauth2Util->oauth2ClientId()},
      {"client secret", oauth2Util->oauth2ClientSecret()},
      {"redirect URI", oauth2Util->redirectUrl()},
  };
  for (const auto& [name, value] : settings)
    if (value.empty()) return name;
  return std::nullopt;
}

Task<bool> Oauth2Authorizer::StartAuthorizeAsync(CancellationToken cancelToken,
                                                 std::shared_ptr<Platform::Runtime::Object> continuationData) {
  // No parameters means an empty scope, and a stored token is tried first.
  return StartAuthorizeAsync(nullptr, cancelToken, true, std::move(continuationData));
}

Task<bool> Oauth2Authorizer::StartAuthorizeAsync(std::shared_ptr<RequestPropertyMap> param,
                                                 CancellationToken cancelToken, bool tryGetCachedAccessToken,
                                                 std::shared_ptr<Platform::Runtime::Object>) {
  // A token that is already cancelled ends here, before oauthSource is touched or a window opens.
  if (cancelToken.IsCancellationRequested()) {
    return Task<>::FromException<bool>(
        std::make_exception_ptr(Platform::Threading::OperationCanceledException(cancelToken)));
  }
  cancelToken_ = cancelToken;
  if (cancelToken.CanBeCanceled()) {
    // The callback captures the completion source and not the attempt, so the registration does
    // not keep the attempt alive.
    registration_ = cancelToken.Register([source = oauthSource, cancelToken]() mutable { source.TrySetCanceled(cancelToken); });
  }
  // Taken before a step starts, since every path below settles this same source, possibly before
  // this method returns.
  auto task = oauthSource.GetTask();
  if (auto missing = MissingSetting()) {
    Log("The sign-in setting \"" + *missing + "\" is empty; the sign-in is not started.");
    // A missing setting is a plain false for the caller; which one it was is found in the log.
    oauthSource.TrySetResult(false);
    return task;
  }
  std::optional<std::string> kept;
  // With tryGetCachedAccessToken false the store is not read and the broker opens at once.
  if (tryGetCachedAccessToken) kept = AccountSecrets::Read(oauth2Util->keyAccessToken());
  // An empty kept token is no token.
  if (kept && !kept->empty()) CheckKeptToken(Self(), std::move(param), std::move(*kept));
  else BrokerFlow(Self(), std::move(param));
  return task;
}

Uri Oauth2Authorizer::StartUri(const std::string& scope) const {
  std::string spaced;
  // A space becomes "%20", so "email photos" goes out as "email%20photos".
  for (char c : scope) spaced += c == ' ' ? std::string("%20") : std::string(1, c);
  // The redirect address comes from the same getter that TokenRequest uses. OAuth requires both
  // requests to carry the same one, so change them together. The state sent here is the value
  // RequestAccessToken compares later.
  std::string query = "?response_type=code&scope=" + spaced +
                      "&redirect_uri=" + Uri::EscapeDataString(oauth2Util->redirectUrl()) +
                      "&client_id=" + oauth2Util->oauth2ClientId() + "&state=" + state_ +
                      "&code_challenge=" + code_challenge_ + "&code_challenge_method=" + std::string(code_challenge_method);
  return Uri(Uri(oauth2Util->oauth2AuthorizationEndPoint()), query);
}

// The coroutine owns its copy of self, so the attempt outlives a caller that keeps just the task.
Task<void> Oauth2Authorizer::BrokerFlow(std::shared_ptr<Oauth2Authorizer> self, std::shared_ptr<RequestPropertyMap> param) {
  try {
    std::string scope;
    if (param) {
      // Parameters without a "scope" entry are an error that reaches the caller through Fail; an
      // entry that is present but empty is accepted.
      auto given = param->TryGet("scope");
      if (!given) throw Platform::Runtime::ArgumentException("The sign-in parameters hold no \"scope\".", "param");
      scope = *given;
    }
    auto start = self->StartUri(scope);
    // The address at which the broker ends the window and returns the full redirect, with its
    // query.
    Uri end(self->oauth2Util->redirectUrl());
    auto result = co_await Platform::Net::WebAuthenticationBroker::AuthenticateAsync(
                      Platform::Net::WebAuthenticationOptions::None, start, end)
                      .ConfigureAwait(false);
    if (result.ResponseStatus != Platform::Net::WebAuthenticationStatus::Success) {
      // A window the person closed, or one that never reached the redirect, holds no state to
      // compare: its own status says what happened.
      std::string status = StatusName(result.ResponseStatus);
      // The detail is added for this status alone: a detail of 404 gives "ErrorHttp 404" in the
      // log.
      if (result.ResponseStatus == Platform::Net::WebAuthenticationStatus::ErrorHttp)
        status += " " + std::to_string(result.ResponseErrorDetail);
      Log("The sign-in window ended with " + status + "; no token is requested.");
      self->oauthSource.TrySetResult(false);
      co_return;
    }
    // An exception thrown here also lands in the catch below, so an override of this virtual step
    // cannot leave the attempt unsettled by throwing.
    self->RequestAccessToken(result.ResponseData);
  } catch (...) {
    self->Fail(std::current_exception());
  }
}

// Works on the address the window ended at. It returns before the exchange is finished, since
// GetTokenFromCode runs on by itself and settles the attempt.
void Oauth2Authorizer::RequestAccessToken(std::string codeUri) {
  // The state first (RFC 6749, 10.12): a redirect this attempt did not start gets no token.
  auto state = QueryValue(codeUri, "state");
  // The state is unescaped before the comparison because QueryValue returns it as it stood in the
  // address.
  if (!state || Uri::UnescapeDataString(*state) != state_) {
    Log("The sign-in ended without the state it was started with; no token is requested.");
    oauthSource.TrySetResult(false);
    return;
  }
  auto code = QueryValue(codeUri, "code");
  // A matching state without a code, as when the person declines and the provider sends
  // "error=access_denied", ends as cancelled, not as false. An empty "code=" does get past this
  // check and ends as false in GetTokenFromCode.
  if (!code) {
    oauthSource.TrySetCanceled(cancelToken_);
    return;
  }
  GetTokenFromCode(Self(), std::move(*code));
}

std::shared_ptr<RequestController> Oauth2Authorizer::TokenRequest(const std::string& code) const {
  std::string endpoint = oauth2Util->oauth2AccessTokenEndPoint();
  // The address is captured by value, so the controller can ask for it after this method has
  // returned.
  auto controller = std::make_shared<RequestController>([endpoint](IRequestController&) { return Uri(endpoint); },
                                                        &LumivaRequestConnection::GetRequestDefValue, RequestType::Post);
  controller->RequestServerType(SocialClient::ServerType::Other);
  // Each value form-encoded: a generated secret often holds "+", "&" or "=". The code arrives
  // percent-encoded in the redirect and goes out with the form's own encoding.
  Platform::Net::FormUrlEncodedContent form({{"code", Uri::UnescapeDataString(code)},
                                             {"redirect_uri", oauth2Util->redirectUrl()},
                                             {"client_id", oauth2Util->oauth2ClientId()},
                                             {"client_secret", oauth2Util->oauth2ClientSecret()},
                                             {"code_verifier", code_verifier_},
                                             {"scope", ""},
                                             {"grant_type", "authorization_code"}});
  controller->RequestContent(form.Bytes());
  return controller;
}

Task<void> Oauth2Authorizer::GetTokenFromCode(std::shared_ptr<Oauth2Authorizer> self, std::string code) {
  try {
    // An empty code cannot be exchanged, so no request is spent on it.
    if (code.empty()) {
      self->oauthSource.TrySetResult(false);
      co_return;
    }
    // The code verifier leaves the object in this request; it must come from the same attempt that
    // sent the challenge.
    auto controller = self->TokenRequest(code);
    auto reply = co_await controller->DoRequestAsync(self->cancelToken_).ConfigureAwait(false);
    if (!reply || !reply->IsSuccessStatusCode()) {
      self->oauthSource.TrySetResult(false);
      co_return;
    }
    // Read once into a string because two readers may need it: GetAccessToken gets a stream over a
    // copy, and FlatAccessToken gets the text.
    std::string text = co_await reply->ReadAsStringAsync().ConfigureAwait(false);
    auto token = self->GetAccessToken(*reply, StreamOf(text));
    // The fallback runs when GetAccessToken finds nothing. A token that is present but empty skips
    // it and ends as false below.
    if (!token) token = FlatAccessToken(text);
    if (!token || token->empty()) {
      Log("The token reply held no access token.");
      self->oauthSource.TrySetResult(false);
      co_return;
    }
    if (!TokenText::IsStorable(*token)) {
      Log("The token reply held an access token that is too long or holds characters no token has; it is not kept.");
      self->oauthSource.TrySetResult(false);
      co_return;
    }
    // Stored before the result is set, so a caller that sees true can already read the token. If
    // the write throws, FailStep ends the attempt and true is not reported.
    AccountSecrets::Write(self->oauth2Util->keyAccessToken(), *token);
    self->oauthSource.TrySetResult(true);
  } catch (...) {
    // Logged by where it happened, never with the reply's text.
    self->FailStep();
  }
}

std::shared_ptr<RequestController> Oauth2Authorizer::VerifyRequest(const std::string& token) const {
  // The token is escaped because it sits in a query: "a+b" goes out as "a%2Bb", where a bare "+"
  // could be read as a space.
  Uri address(oauth2Util->oauth2AccessTokenVerifyUrl() + "?access_token=" + Uri::EscapeDataString(token));
  return std::make_shared<RequestController>([address](IRequestController&) { return address; },
                                             &LumivaRequestConnection::GetRequestDefValue, RequestType::Get);
}

// Has three outcomes: a usable token ends the attempt with true, a refused one moves on to the
// sign-in window, and a failed check ends it with false or as cancelled.
Task<void> Oauth2Authorizer::CheckKeptToken(std::shared_ptr<Oauth2Authorizer> self,
                                            std::shared_ptr<RequestPropertyMap> param, std::string token) {
  bool usable = false;
  try {
    auto controller = self->VerifyRequest(token);
    auto reply = co_await controller->DoRequestAsync(self->cancelToken_).ConfigureAwait(false);
    // No reply says nothing about the token, so the person is not sent to sign in again.
    if (!reply) {
      self->oauthSource.TrySetResult(false);
      co_return;
    }
    auto body = co_await ReplyReading::BodyAsync(reply).ConfigureAwait(false);
    ResponseHandler<ValidInfo> handler(*reply, body);
    // A refused token, or a reply that is no success, sends the person to the provider again.
    usable = reply->IsSuccessStatusCode() && handler.Result() && !handler.Result()->HasError();
    // A success status whose body could not be read as the expected answer is a failed check, not
    // a refusal, so the window stays closed.
    if (reply->IsSuccessStatusCode() && !handler.Result() && handler.Error()) {
      self->oauthSource.TrySetResult(false);
      co_return;
    }
  } catch (...) {
    self->FailStep();
    co_return;
  }
  // Outside the try block, because BrokerFlow settles the attempt and handles its own failures.
  if (usable) self->oauthSource.TrySetResult(true);
  else co_await BrokerFlow(self, std::move(param));
}

void Oauth2Authorizer::Oauth2LogOut() {
  // Removed first, so the stored token is forgotten even when there is no broker or the address
  // below cannot be formed.
  AccountSecrets::Remove(oauth2Util->keyAccessToken());
  auto broker = Platform::Net::WebAuthenticationBroker::Current();
  if (!broker) return;
  auto address = Uri::TryCreate(oauth2Util->oauth2AuthorizationEndPoint() + "?client_id=" + oauth2Util->oauth2ClientId() +
                                "&response_type=code&redirect_uri=" + oauth2Util->redirectUrl());
  if (!address) return;
  // Without these cookies the provider's page no longer recognises the earlier session they
  // carried.
  for (const auto& cookie : broker->GetCookies(*address)) broker->DeleteCookie(cookie);
}

std::optional<std::string> Oauth2Authorizer::GetAccessToken(const Platform::Net::HttpResponseMessage&,
                                                            std::shared_ptr<Platform::Storage::Stream> body) {
  // Reads the body as a TokenInfo. Returning nullopt lets GetTokenFromCode try the flat reading
  // next.
  auto info = ResponseHandler<TokenInfo>(body).Result();
  if (!info) return std::nullopt;
  return info->access_token;
}

FacebookOauth2Authorizer::FacebookOauth2Authorizer(std::shared_ptr<FacebookOauthUtil> util)
    : Oauth2Authorizer(std::move(util)) {}

std::optional<std::string> FacebookOauth2Authorizer::GetAccessToken(const Platform::Net::HttpResponseMessage&,
                                                                    std::shared_ptr<Platform::Storage::Stream> body) {
  // A form: "access_token=…&expires=…". A JSON reply holds no such pair and is read by the caller.
  const std::string text = ReplyReading::ReadAll(body);
  // Empty values are passed over, so "access_token=&expires=5" gives nullopt and
  // "access_token=abc&expires=5" gives "abc".
  for (auto& [name, value] : Uri::ParseQueryString(text))
    if (name == "access_token" && !value.empty()) return std::move(value);
  return std::nullopt;
}

}  // namespace LumivaPro::Network
