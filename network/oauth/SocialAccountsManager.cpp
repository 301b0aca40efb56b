/*
 * Signs a user in through Facebook, Google or Microsoft and reports the outcome as login event
 * arguments. HandleOtherSocialsSignIn drives the steps in order: connectivity, authorization,
 * profile request, then the backend sign-in, with a sign-up when the backend does not know the
 * user. Authorization yields only a bool; the token is read back from AccountSecrets, under a name
 * per provider, so the profile request has to come after it. A provider outside the three has
 * neither a token name nor an authorizer, which ends its path early.
 */
#include "network/oauth/SocialAccountsManager.h"

#include "network/accounts/AccountEvents.h"
#include "network/accounts/AccountSecrets.h"
#include "network/accounts/CredentialNames.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/oauth/Oauth2Authorizer.h"
#include "network/oauth/TokenText.h"
#include "network/accounts/ProviderUsers.h"
#include "network/accounts/Tandem.h"
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

namespace {

// An empty result doubles as the test for an unsupported provider: GetAccessToken then gives none,
// SetAccessToken writes nothing and GetUserInfoAsync returns null before building a request.
std::optional<std::string_view> TokenName(NetworkType type) {
  switch (type) {
    case NetworkType::Facebook:
      return CredentialNames::FacebookAccessToken;
    case NetworkType::Google:
      return CredentialNames::GoogleAccessToken;
    case NetworkType::Microsoft:
      return CredentialNames::LiveAccessToken;
    default:
      return std::nullopt;
  }
}

std::shared_ptr<LoginStateEventArgs> Failed(NetworkType provider) {
  return LoginStateEventArgs::Make(false, LoginStateEventArgs::State::Login, provider);
}

}  // namespace

std::shared_ptr<RequestPropertyMap> StaticPermissions::FacebookPermissions() {
  static const RequestPropertyMap permissions{
      {"scope", "user_photos, friends_photos, read_stream, email, publish_actions, user_friends"}};
  // Each call gets its own copy, so a caller that adds to its map leaves the static set unchanged.
  return std::make_shared<RequestPropertyMap>(permissions);
}

std::shared_ptr<SocialAccountsManager> SocialAccountsManager::Instance() {
  // Made on the first call and owned by a shared_ptr, which shared_from_this in
  // HandleOtherSocialsSignIn depends on.
  static const auto instance = std::make_shared<SocialAccountsManager>();
  return instance;
}

std::shared_ptr<Platform::Storage::Stream> SocialAccountsManager::StreamOf(const std::string& text) {
  return std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<std::string> SocialAccountsManager::GetAccessToken(NetworkType type) {
  auto name = TokenName(type);
  if (!name) return std::nullopt;
  return AccountSecrets::Read(*name);
}

void SocialAccountsManager::SetAccessToken(NetworkType type, const std::string& token) {
  // This runs before the provider is looked at, so a refused token is logged for any provider. The
  // token kept earlier stays in place, and an empty string cannot be used to clear it.
  if (!TokenText::IsStorable(token)) {
    Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::ArgumentException(
        "The access token is too long or holds characters no token has; it is not kept.", "token")));
    return;
  }
  // A storable token for a provider without a name is dropped without a log entry.
  if (auto name = TokenName(type)) AccountSecrets::Write(*name, token);
}

std::shared_ptr<Oauth2Authorizer> SocialAccountsManager::AuthorizerFor(NetworkType type) {
  switch (type) {
    case NetworkType::Facebook:
      return std::make_shared<FacebookOauth2Authorizer>(FacebookOauthUtil::Instance());
    case NetworkType::Google:
      return std::make_shared<Oauth2Authorizer>(GoogleOauthUtil::Instance());
    case NetworkType::Microsoft:
      return std::make_shared<Oauth2Authorizer>(LiveOauthUtil::Instance());
    default:
      return nullptr;
  }
}

Task<bool> SocialAccountsManager::StartAuthorizeAsync(NetworkType type, CancellationToken token,
                                                      std::shared_ptr<RequestPropertyMap> permissions,
                                                      bool getCachedAccessToken) {
  auto authorizer = AuthorizerFor(type);
  if (!authorizer) co_return false;
  std::shared_ptr<RequestPropertyMap> parameters = permissions;
  bool cached = getCachedAccessToken;
  if (type != NetworkType::Facebook) {
    std::string scope(type == NetworkType::Google ? GoogleScope : MicrosoftScope);
    // A new map replaces the local pointer, so the caller's permissions are neither used nor
    // changed for Google and Microsoft.
    parameters = std::make_shared<RequestPropertyMap>();
    parameters->Add("scope", std::move(scope));
    cached = false;
  }
  auto attempt = authorizer->StartAuthorizeAsync(parameters, token, cached);
  co_return co_await attempt;
}

std::shared_ptr<RequestController> SocialAccountsManager::UserInfoRequest(NetworkType type, const std::string& token) {
  using Urls = LumivaRequestUrlConstructor;
  std::shared_ptr<RequestController> controller;
  // The last branch can stand for Microsoft because GetUserInfoAsync has already turned away
  // providers without a token name.
  if (type == NetworkType::Facebook)
    controller = std::make_shared<RequestController>(&Urls::GetFacebookBaseUrl, &Urls::GetFacebookUserInfoUrl);
  else if (type == NetworkType::Google)
    controller = std::make_shared<RequestController>(&Urls::GetGoogleBaseUrl, &Urls::GetGoogleUserinfoUrl);
  else
    controller = std::make_shared<RequestController>(&Urls::GetLiveBaseUrl, &Urls::GetLiveUserInfoUrl);
  controller->RequestProperties(std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"access_token", token}}));
  return controller;
}

Task<std::shared_ptr<NetworkData>> SocialAccountsManager::GetUserInfoAsync(NetworkType type) {
  if (!TokenName(type)) co_return nullptr;
  auto controller = UserInfoRequest(type, GetAccessToken(type).value_or(""));
  // The provider picks the type the reply is parsed into; the three share one task type because
  // DoRequestAsync returns the profile as NetworkData. It also turns its failures into null, so
  // they do not surface here as exceptions.
  Task<std::shared_ptr<NetworkData>> request;
  if (type == NetworkType::Facebook) request = DoRequestAsync<FacebookUser>(controller);
  else if (type == NetworkType::Google) request = DoRequestAsync<GoogleInfo>(controller);
  else request = DoRequestAsync<LiveUser>(controller);
  co_return co_await request;
}

Task<SocialAccountsManager::Result> SocialAccountsManager::HandleOtherSocialsSignIn(
    NetworkType provider, CancellationToken token, bool signInToLumiva, std::shared_ptr<RequestPropertyMap> permissions,
    std::shared_ptr<Platform::UI::UIElement> progressRing, bool getCachedAccessToken) {
  // Keeps the manager alive across the co_awaits below, even if the caller lets go of it
  // meanwhile.
  auto self = shared_from_this();
  try {
    if (!co_await Tandem::IsInternet()) {
      auto offline = Failed(provider);
      offline->Canceled = true;
      co_return offline;
    }
    // A false result ends here, while an authorization that throws goes to the catch below; both
    // give the caller a failed login.
    if (!co_await StartAuthorizeAsync(provider, token, permissions, getCachedAccessToken)) co_return Failed(provider);
    auto profile = co_await GetUserInfoAsync(provider);
    if (!profile) co_return Failed(provider);
    const std::string accessToken = GetAccessToken(provider).value_or("");
    // Without a backend sign-in the work ends here: the profile travels in Data and Tandem's
    // sign-in is not called.
    if (!signInToLumiva) {
      AccountEvents::LogRegistrationDone(provider, "login");
      auto result = LoginStateEventArgs::Make(true, LoginStateEventArgs::State::Login, provider);
      result->Data = profile;
      co_return result;
    }
    if (progressRing) progressRing->Visibility(Platform::UI::Visibility::Visible);
    auto tandem = Tandem::Current();
    auto signIn = tandem->SignInWithSocialsASync(provider, accessToken, profile->Json().value_or(""));
    auto result = co_await signIn;
    // Only this exact reason leads to a sign-up. A reply refused for another reason keeps its
    // result and is returned as it is, so the caller can still read the backend's answer.
    if (!tandem->IsRegistered() && result && result->Responce && result->Responce->reason() == "user_doesnt_exist") {
      auto signUp = tandem->SignUpSocialsAsync(provider, profile, accessToken, "");
      auto signedUp = co_await signUp;
      // The sign-up's outcome replaces the refused sign-in. If it is null, the caller gets a plain
      // failure rather than the old "user_doesnt_exist" reply.
      result = signedUp ? signedUp : Failed(provider);
      AccountEvents::LogRegistrationDone(provider, "sign_up");
    }
    if (progressRing) progressRing->Visibility(Platform::UI::Visibility::Collapsed);
    co_return result ? result : Failed(provider);
  } catch (...) {
    // Failures name no token: the pipeline and the authorizer log by host and setting.
  }
  // Reached only after an exception, since every path through the try block returns.
  co_return Failed(provider);
}

void SocialAccountsManager::StartAuthorizeLogOutAsync(NetworkType type) {
  // Runs synchronously, with nothing to await; an unsupported provider has no authorizer and is
  // ignored.
  if (auto authorizer = AuthorizerFor(type)) authorizer->Oauth2LogOut();
}

}  // namespace LumivaPro::Network
