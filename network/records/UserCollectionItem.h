#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "network/records/Photo.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/json/RawJson.h"
#include "platform/runtime/ObservableCollection.h"

namespace LumivaPro::Network {

// One of a user's photo collections.
class UserCollectionItem : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;
  using PhotoList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Photo>>>;

  Text id;
  Text title;
  bool locked = false;
  bool is_public = false;
  // The owner id as it came.
  Platform::Json::RawJson user_id;
  Text created;
  Text type;
  PhotoList preview_all;
  std::int32_t items_count = 0;

  // The first preview photo; null when there is none.
  std::shared_ptr<Photo> BannerPhoto() const;
  // "12 photos ", spaces included.
  std::string ItemsCount() const { return std::to_string(items_count) + " photos "; }

  static const Platform::Json::Members<UserCollectionItem>& JsonMembers();
};

}  // namespace LumivaPro::Network
