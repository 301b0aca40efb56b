#include "network/records/PhotosContentBase.h"

namespace LumivaPro::Network {

const std::optional<Platform::Net::Uri>& PhotosContentBase::urlR240x240() const {
  if (!previewMade_) {
    auto url = PhotoUrl();
    if (url) {
      preview_ = Platform::Net::Uri::TryCreate(*url + "?r240x240");
      previewMade_ = true;
    }
  }
  return preview_;
}

}  // namespace LumivaPro::Network
