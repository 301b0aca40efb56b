#pragma once

#include <optional>
#include <string>

#include "network/replies/IResponse.h"
#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// The base of the sign-in providers' user-information records.
class NetworkData : public Platform::Runtime::Object, public IResponse {
 public:
  using Text = std::optional<std::string>;

  // The raw reply text, kept by the caller.
  const Text& Json() const { return json_; }
  void Json(Text value) { json_ = std::move(value); }
  const Text& AccessToken() const { return accessToken_; }
  void AccessToken(Text value) { accessToken_ = std::move(value); }
  virtual Text Username() const { return username_; }
  virtual void Username(Text value) { username_ = std::move(value); }

  bool IsSucsses() const override { return true; }
  // "Unknown Error at " and the record's full type name.
  Text ErrorRisson() const override;

  static const Platform::Json::Members<NetworkData>& JsonMembers();

 private:
  Text json_;
  Text accessToken_;
  Text username_;
};

}  // namespace LumivaPro::Network
