/*
 * Builds and caches the preview address from whatever PhotoUrl the derived record supplies.
 */
#include "network/records/PhotosContentBase.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

const std::optional<Platform::Net::Uri>& PhotosContentBase::urlR240x240() const {
  if (!previewMade_) {
    auto url = PhotoUrl();
    if (url) {
      preview_ = Platform::Net::Uri::TryCreate(*url + "?r240x240");
      // Set even when the text is rejected, so it is not parsed again; an absent PhotoUrl leaves
      // the flag false and the next read retries.
      previewMade_ = true;
    }
  }
  return preview_;
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::PhotosContentBase) {
  using P = LumivaPro::Network::PhotosContentBase;
  type.Base<LumivaPro::Network::Response>();
  type.Property("PhotoUrl", static_cast<P::Text (P::*)() const>(&P::PhotoUrl));
}
