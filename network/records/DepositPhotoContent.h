#pragma once

#include <optional>
#include <string>

#include "network/records/PhotosContentBase.h"

namespace LumivaPro::Network {

// A photo of the second stock-photo source: the image is at Url for a "photo", else at DataUrl.
class DepositPhotoContent : public PhotosContentBase {
 public:
  Text Type;
  Text Url;
  Text DataUrl;

  Text PhotoUrl() const override { return Type == "photo" ? Url : DataUrl; }
  // Derived from the other members; setting it changes nothing.
  void PhotoUrl(Text) override {}

  static const Platform::Json::Members<DepositPhotoContent>& JsonMembers();
};

}  // namespace LumivaPro::Network
