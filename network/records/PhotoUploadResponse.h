/*
 * Declares what an upload returns: the photo's identity and address, its flags and size, and
 * optional nested records.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/records/Location.h"
#include "network/replies/Response.h"
#include "network/accounts/User.h"
#include "platform/json/RawJson.h"

namespace LumivaPro::Network {

// The reply of a photo or sticker upload.
class PhotoUploadResponse : public Response {
 public:
  Text photoID;
  Text Url;
  std::vector<Platform::Json::RawJson> Tags;
  bool IsPublic = false;
  bool Mature = false;
  Text Type;
  // Zero is also the starting value, so it cannot be told apart from a size that was never set.
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool HasWatermark = false;
  Text Title;
  std::vector<Platform::Json::RawJson> Sources;
  // The qualifier is needed because the member takes the same name as its type.
  std::shared_ptr<Network::Location> Location;
  std::shared_ptr<Network::User> User;

  static const Platform::Json::Members<PhotoUploadResponse>& JsonMembers();
};

}  // namespace LumivaPro::Network
