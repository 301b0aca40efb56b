/*
 * Describes what a sign-in needs to know about its provider: addresses, client identity and the
 * name its token is stored under. Oauth2Authorizer reads these through the virtual getters, so it
 * works the same with values set by hand and with values from the configuration.
 * ConfiguredOauthUtil replaces the getters with lookups by key, and the final classes differ in
 * the keys they supply.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// One sign-in provider's OAuth 2.0 settings. Every value is read through an overridable getter;
// the base class holds plain settable values, and the provider classes read the configuration.
class Oauth2Util : public Platform::Runtime::Object {
 public:
  // Getter and setter share one name and differ by their argument. The getters return copies, so a
  // later set does not alter a value already taken.
  virtual std::string oauth2AuthorizationEndPoint() const { return authorizationEndPoint_; }
  virtual std::string oauth2AccessTokenEndPoint() const { return accessTokenEndPoint_; }
  virtual std::string oauth2AccessTokenVerifyUrl() const { return accessTokenVerifyUrl_; }
  virtual std::string oauth2ClientId() const { return clientId_; }
  virtual std::string oauth2ClientSecret() const { return clientSecret_; }
  virtual std::string redirectUrl() const { return redirectUrl_; }
  // The credential name the provider's token is kept under.
  virtual std::string keyAccessToken() const { return keyAccessToken_; }

  // The setters are not virtual and write the base fields. On a ConfiguredOauthUtil they have no
  // effect on what the getters return, since those read the keys.
  void oauth2AuthorizationEndPoint(std::string value) { authorizationEndPoint_ = std::move(value); }
  void oauth2AccessTokenEndPoint(std::string value) { accessTokenEndPoint_ = std::move(value); }
  void oauth2AccessTokenVerifyUrl(std::string value) { accessTokenVerifyUrl_ = std::move(value); }
  void oauth2ClientId(std::string value) { clientId_ = std::move(value); }
  void oauth2ClientSecret(std::string value) { clientSecret_ = std::move(value); }
  void redirectUrl(std::string value) { redirectUrl_ = std::move(value); }
  void keyAccessToken(std::string value) { keyAccessToken_ = std::move(value); }

 private:
  // Empty until set; the authorizer refuses to start while one of the six settings it checks is
  // empty.
  std::string authorizationEndPoint_;
  std::string accessTokenEndPoint_;
  std::string accessTokenVerifyUrl_;
  std::string clientId_;
  std::string clientSecret_;
  // The application's own address; every provider has its own registered one instead.
  std::string redirectUrl_ = "https://lumivapro.invalid/oauth2/redirect";
  std::string keyAccessToken_;
};

// A provider whose settings come from the configuration's "OAuth.<provider>.*" keys.
class ConfiguredOauthUtil : public Oauth2Util {
 public:
  // Holds views, not copies: the texts must outlive the object, as constants do. The order of the
  // fields matters to the constructors that fill them by position.
  struct Keys {
    std::string_view AuthorizationEndpoint;
    std::string_view TokenEndpoint;
    std::string_view VerifyUrl;
    std::string_view ClientId;
    std::string_view ClientSecret;
    std::string_view RedirectUri;
    // Unlike the other fields, this is the credential name itself and not a key to look up.
    std::string_view KeyAccessToken;
  };

  explicit ConfiguredOauthUtil(Keys keys) : keys_(keys) {}

  using Oauth2Util::keyAccessToken;
  using Oauth2Util::oauth2AccessTokenEndPoint;
  using Oauth2Util::oauth2AccessTokenVerifyUrl;
  using Oauth2Util::oauth2AuthorizationEndPoint;
  using Oauth2Util::oauth2ClientId;
  using Oauth2Util::oauth2ClientSecret;
  using Oauth2Util::redirectUrl;
  // An override hides the base overloads of the same name; the using declarations above keep the
  // setters callable on this type.
  std::string oauth2AuthorizationEndPoint() const override;
  std::string oauth2AccessTokenEndPoint() const override;
  std::string oauth2AccessTokenVerifyUrl() const override;
  std::string oauth2ClientId() const override;
  std::string oauth2ClientSecret() const override;
  std::string redirectUrl() const override;
  std::string keyAccessToken() const override { return std::string(keys_.KeyAccessToken); }

 private:
  Keys keys_;
};

class FacebookOauthUtil final : public ConfiguredOauthUtil {
 public:
  FacebookOauthUtil();
  // Gives the shared object. The public constructor still allows separate ones, which read the
  // same settings.
  static std::shared_ptr<FacebookOauthUtil> Instance();
};

class GoogleOauthUtil final : public ConfiguredOauthUtil {
 public:
  GoogleOauthUtil();
  static std::shared_ptr<GoogleOauthUtil> Instance();
};

class LiveOauthUtil final : public ConfiguredOauthUtil {
 public:
  LiveOauthUtil();
  static std::shared_ptr<LiveOauthUtil> Instance();
};

}  // namespace LumivaPro::Network
