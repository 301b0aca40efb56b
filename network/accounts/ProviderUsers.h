#pragma once

#include <memory>
#include <optional>
#include <string>

#include "network/paging/NetworkData.h"
#include "platform/json/RawJson.h"

// The sign-in providers' user-information records; the JSON keys are the member names.
namespace LumivaPro::Network {

class PictureData : public Platform::Runtime::Object {
 public:
  std::optional<std::string> url;
  static const Platform::Json::Members<PictureData>& JsonMembers();
};

class Picture : public Platform::Runtime::Object {
 public:
  std::shared_ptr<PictureData> data;
  static const Platform::Json::Members<Picture>& JsonMembers();
};

class FacebookUser : public NetworkData {
 public:
  Text first_name;
  Text last_name;
  Text name;
  Text link;
  Text gender;
  std::shared_ptr<Picture> picture;
  Text email;
  Text id;

  // The picture's address; none, and the failure logged, when the reply had none.
  Text ProfilePictureUrl() const;
  // first_name followed directly by last_name.
  Text Username() const override;
  using NetworkData::Username;

  static const Platform::Json::Members<FacebookUser>& JsonMembers();
};

class GoogleInfo : public NetworkData {
 public:
  Text id;
  Text email;
  bool verified_email = false;
  Text name;
  Text given_name;
  Text family_name;
  Text link;
  // An address.
  Text picture;
  Text gender;
  Text locale;

  // given_name followed directly by family_name.
  Text Username() const override;
  using NetworkData::Username;

  static const Platform::Json::Members<GoogleInfo>& JsonMembers();
};

class Emails : public Platform::Runtime::Object {
 public:
  std::optional<std::string> preferred;
  std::optional<std::string> account;
  Platform::Json::RawJson personal;
  Platform::Json::RawJson business;
  static const Platform::Json::Members<Emails>& JsonMembers();
};

class LiveUser : public NetworkData {
 public:
  Text id;
  Text name;
  Text first_name;
  Text last_name;
  Text link;
  Platform::Json::RawJson gender;
  std::shared_ptr<Network::Emails> emails;
  Text locale;
  Text updated_time;

  // The account API's base address, the id and "/picture".
  std::string PictureUrl() const;
  // first_name followed directly by last_name.
  Text Username() const override;
  using NetworkData::Username;

  static const Platform::Json::Members<LiveUser>& JsonMembers();
};

}  // namespace LumivaPro::Network
