#pragma once

#include <memory>

#include "network/replies/Response.h"
#include "platform/json/RawJson.h"

namespace LumivaPro::Network {

// The user a token reply names.
class TokenUser : public Platform::Runtime::Object {
 public:
  std::optional<std::string> id;
  static const Platform::Json::Members<TokenUser>& JsonMembers();
};

// A provider's token reply.
class TokenInfo : public Response {
 public:
  Text access_token;
  Text token_type;
  Text uid;
  std::shared_ptr<TokenUser> user;

  static const Platform::Json::Members<TokenInfo>& JsonMembers();
};

// A provider's answer to a token check: `error` is set, with whatever JSON value it had, when the
// provider refused the token.
class ValidInfo : public Response {
 public:
  Platform::Json::RawJson error;

  bool HasError() const { return !error.Text.empty() && error.Text != "null"; }

  static const Platform::Json::Members<ValidInfo>& JsonMembers();
};

// Nothing makes these; kept for the event's shape.
class OauthEventArgs : public Platform::Runtime::Object {
 public:
  explicit OauthEventArgs(bool isException);

  std::exception_ptr Error;
  bool isSuccess = false;
};

}  // namespace LumivaPro::Network
