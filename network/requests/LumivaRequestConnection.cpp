/*
 * Builds request addresses as text from key constants and a controller's properties; nothing is
 * sent from here. Builders that need single values go through PropertiesOf, put the identifying
 * ones into the path and pass the remainder to the query, so a value used in the path is not
 * repeated after the "?". Others encode the whole map or answer a constant without looking at the
 * controller.
 */
#include "network/requests/LumivaRequestConnection.h"

#include "network/requests/NetworkConstKeys.h"
#include "network/requests/UrlText.h"

namespace LumivaPro::Network {

using Keys = NetworkConstKeys;

namespace {
// The pointer is a temporary, so the reference stays valid only while the controller itself keeps
// the map.
const RequestPropertyMap& PropertiesOf(const IRequestController& controller) {
  return UrlText::Required(controller.RequestProperties());
}
}  // namespace

std::string LumivaRequestConnection::GetShopItemsByCategory(IRequestController& controller) {
  const auto& properties = PropertiesOf(controller);
  // A new map with this one key: other properties of the controller are not sent.
  RequestPropertyMap query{{"short", properties.At("short")}};
  return UrlText::Join({Keys::GetShopByCategoryUrl, UrlText::Segment(properties.At("type")), "?", UrlText::Query(query)});
}

// The properties are not read, so a controller without them works here too.
std::string LumivaRequestConnection::GetUserStickerCollections(IRequestController&) {
  return std::string(Keys::StickerCollections);
}

std::string LumivaRequestConnection::GetCollectionItems(IRequestController& controller) {
  const auto& properties = PropertiesOf(controller);
  // "type" is optional: collection_id 9 and offset 20 give "collections/9/items/?offset=20", and
  // type "new" puts "new" before the "?".
  auto type = properties.TryGet("type");
  return UrlText::Join({"collections/", UrlText::Segment(properties.At("collection_id")), "/items/",
                        type ? UrlText::Segment(*type) : std::string(), "?",
                        UrlText::Query(properties.Without({"collection_id", "type"}))});
}

std::string LumivaRequestConnection::GetUserCollection(IRequestController& controller) {
  return UrlText::Join({Keys::UserCollections, "?", UrlText::Query(controller.RequestProperties())});
}

std::string LumivaRequestConnection::GetUserPublicPics(IRequestController& controller) {
  const auto& properties = PropertiesOf(controller);
  return UrlText::Join({Keys::UserPhotos, UrlText::Segment(properties.At("id")), ".json?",
                        UrlText::Query(properties.Without({"id"}))});
}

std::string LumivaRequestConnection::GetResetUrl(IRequestController&) { return std::string(Keys::Reset); }

std::string LumivaRequestConnection::GetRegisterUrl(IRequestController&) { return std::string(Keys::Register); }

// Only "id" is used; other properties are dropped, as this address has no query.
std::string LumivaRequestConnection::GetUserInfoUrl(IRequestController& controller) {
  return UrlText::Join({Keys::GetUserUri, UrlText::Segment(PropertiesOf(controller).At("id")), ".json"});
}

std::string LumivaRequestConnection::GetLoginUserUrl(IRequestController&) { return std::string(Keys::LoginUser); }

// Unlike GetUserCollection, this builder and the three after it add no "?", so their constants
// must bring it.
std::string LumivaRequestConnection::GetStyleTransferItem(IRequestController& controller) {
  return UrlText::Join({Keys::StyleTransfer, UrlText::Query(controller.RequestProperties())});
}

std::string LumivaRequestConnection::GetFaceCollage(IRequestController& controller) {
  return UrlText::Join({Keys::FaceCollage, UrlText::Query(controller.RequestProperties())});
}

std::string LumivaRequestConnection::GetFaceLandmarks(IRequestController& controller) {
  return UrlText::Join({Keys::FaceLandmarks, UrlText::Query(controller.RequestProperties())});
}

std::string LumivaRequestConnection::GetPhotosUrl(IRequestController& controller) {
  return UrlText::Join({Keys::UnsplashPhotoContent, UrlText::Query(controller.RequestProperties())});
}

std::string LumivaRequestConnection::GetRequestDefValue(IRequestController&) { return {}; }

}  // namespace LumivaPro::Network
