#pragma once

#include <optional>
#include <string>
#include <vector>

#include "network/replies/Response.h"

namespace LumivaPro::Network {

// A sticker of the backend's searches and collections.
class StickerItemModel : public Response {
 public:
  double Width = 0;
  double Height = 0;
  Text ItemId;
  // "premium" selects DataUrl as the download source.
  Text License;
  Text Title;
  Text Type;
  Text Url;
  bool IsPublic = false;
  std::vector<std::string> Tags;
  std::vector<std::string> Segments;
  Text DataUrl;
  Text PackageId;
  Text PackageUid;
  Text Featured;

  // DataUrl when License is exactly "premium", else Url.
  Text ResourceUrl() const { return License == "premium" ? DataUrl : Url; }
  // ResourceUrl contains ".svg" anywhere.
  bool IsSvg() const;
  // Url with its trailing "a=b" replaced by "r240x240", else with "?r240x240" appended.
  std::string IconUrl() const;

  static const Platform::Json::Members<StickerItemModel>& JsonMembers();
};

// One of the user's sticker collections.
class StickerCollectionModel : public Response {
 public:
  Text CollectionId;
  Text Title;
  Text Type;
  std::int32_t ItemsCount = 0;

  static const Platform::Json::Members<StickerCollectionModel>& JsonMembers();
};

}  // namespace LumivaPro::Network
