#pragma once

#include <string>
#include <string_view>

#include "network/requests/IRequestController.h"

namespace LumivaPro::Network {

// URL builders of the backend's shop, collections, photos and accounts, and of the AI service's
// face and style-transfer requests: each turns a controller's request properties into the path
// (or whole URL) of its request. A key a builder reads must be there (KeyNotFoundException), and
// a builder that reads or encodes the properties fails when the controller has none. Values put
// into a path are percent-encoded as one segment; query values are form-encoded.
class LumivaRequestConnection final {
 public:
  static constexpr std::string_view LumivaOffsetKey = "offset";
  static constexpr std::string_view LumivaPageSizeKey = "limit";
  static constexpr std::string_view LumivaPhotoOffsetKey = "photos_offset";
  static constexpr std::string_view LumivaPhotoPageSizeKey = "photos_limit";

  // "/shop/categories/{type}?short={short}".
  static std::string GetShopItemsByCategory(IRequestController& controller);
  static std::string GetUserStickerCollections(IRequestController& controller);
  // "collections/{collection_id}/items/[{type}]?" and the other properties.
  static std::string GetCollectionItems(IRequestController& controller);
  static std::string GetUserCollection(IRequestController& controller);
  static std::string GetUserPublicPics(IRequestController& controller);
  static std::string GetResetUrl(IRequestController& controller);
  // Relative to the backend's base path (no leading "/").
  static std::string GetRegisterUrl(IRequestController& controller);
  static std::string GetUserInfoUrl(IRequestController& controller);
  static std::string GetLoginUserUrl(IRequestController& controller);
  static std::string GetStyleTransferItem(IRequestController& controller);
  static std::string GetFaceCollage(IRequestController& controller);
  static std::string GetFaceLandmarks(IRequestController& controller);
  static std::string GetPhotosUrl(IRequestController& controller);
  // "": the URL of a controller made from a ready URL.
  static std::string GetRequestDefValue(IRequestController& controller);
};

}  // namespace LumivaPro::Network
