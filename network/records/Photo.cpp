/*
 * Makes the small rendition's address on demand, maps a photo to JSON and registers what lists can
 * bind.
 */
#include "network/records/Photo.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

std::string Photo::urlR250x250() const {
  // Only a real address is stored. The "x" is returned without being kept, so a later read can
  // still build the address once url_ is set.
  if (!smallUrl_ && url_) smallUrl_ = *url_ + "?r240x240";
  return smallUrl_.value_or("x");
}

const Platform::Json::Members<Photo>& Photo::JsonMembers() {
  // The address and the public flag are private, so they go through their accessors.
  static const auto members = Platform::Json::Members<Photo>(Platform::Json::Policy::MemberName)
                                  .Base<Response>()
                                  .Field("id", &Photo::id)
                                  .Property("url", &Photo::PhotoUrl, &Photo::PhotoUrl)
                                  .Property("isPublic", &Photo::isPublic, &Photo::isPublic);
  return members;
}

}  // namespace LumivaPro::Network

// The chooser's and the explorers' photo lists bind the small rendition by name.
PLATFORM_TYPE(LumivaPro::Network::Photo) {
  type.Base<LumivaPro::Network::PhotosContentBase>();
  type.Property("urlR250x250", &LumivaPro::Network::Photo::urlR250x250);
}
