/*
 * Binds the sign-in providers to their configuration. Each provider's constructor passes a fixed
 * set of key names to ConfiguredOauthUtil, whose getters look the value up by key through Setting.
 * The name under which the token is stored travels in the same set but is not looked up.
 */
#include "network/oauth/Oauth2Util.h"

#include "network/accounts/CredentialNames.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"

namespace LumivaPro::Network {

namespace Config = Platform::Storage::ConfigKeys;

namespace {
// Reads the configuration on each call and keeps no copy here, so two getters called at different
// times may see different settings.
std::string Setting(std::string_view key) { return Platform::Storage::AppConfig::Current()->GetString(key); }
}  // namespace

std::string ConfiguredOauthUtil::oauth2AuthorizationEndPoint() const { return Setting(keys_.AuthorizationEndpoint); }
std::string ConfiguredOauthUtil::oauth2AccessTokenEndPoint() const { return Setting(keys_.TokenEndpoint); }
std::string ConfiguredOauthUtil::oauth2AccessTokenVerifyUrl() const { return Setting(keys_.VerifyUrl); }
std::string ConfiguredOauthUtil::oauth2ClientId() const { return Setting(keys_.ClientId); }
std::string ConfiguredOauthUtil::oauth2ClientSecret() const { return Setting(keys_.ClientSecret); }
std::string ConfiguredOauthUtil::redirectUrl() const { return Setting(keys_.RedirectUri); }

// The names are matched to the fields of Keys by position. They share one type, so two swapped
// entries would still compile and send, say, the secret as the client id.
FacebookOauthUtil::FacebookOauthUtil()
    : ConfiguredOauthUtil({Config::FacebookAuthorizationEndpoint, Config::FacebookTokenEndpoint, Config::FacebookVerifyUrl,
                           Config::FacebookClientId, Config::FacebookClientSecret, Config::FacebookRedirectUri,
                           CredentialNames::FacebookAccessToken}) {}

// Built on the first call and shared from then on; C++ makes this first construction happen once
// even with several threads.
std::shared_ptr<FacebookOauthUtil> FacebookOauthUtil::Instance() {
  static const auto instance = std::make_shared<FacebookOauthUtil>();
  return instance;
}

GoogleOauthUtil::GoogleOauthUtil()
    : ConfiguredOauthUtil({Config::GoogleAuthorizationEndpoint, Config::GoogleTokenEndpoint, Config::GoogleVerifyUrl,
                           Config::GoogleClientId, Config::GoogleClientSecret, Config::GoogleRedirectUri,
                           CredentialNames::GoogleAccessToken}) {}

std::shared_ptr<GoogleOauthUtil> GoogleOauthUtil::Instance() {
  static const auto instance = std::make_shared<GoogleOauthUtil>();
  return instance;
}

// The settings are found under the Microsoft keys, while the token is stored under the Live name.
LiveOauthUtil::LiveOauthUtil()
    : ConfiguredOauthUtil({Config::MicrosoftAuthorizationEndpoint, Config::MicrosoftTokenEndpoint,
                           Config::MicrosoftVerifyUrl, Config::MicrosoftClientId, Config::MicrosoftClientSecret,
                           Config::MicrosoftRedirectUri, CredentialNames::LiveAccessToken}) {}

std::shared_ptr<LiveOauthUtil> LiveOauthUtil::Instance() {
  static const auto instance = std::make_shared<LiveOauthUtil>();
  return instance;
}

}  // namespace LumivaPro::Network
