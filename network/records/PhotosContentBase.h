#pragma once

#include <optional>
#include <string>

#include "network/replies/Response.h"
#include "platform/net/Uri.h"

namespace LumivaPro::Network {

// The base of the photo records: where the full-size image is, and its small preview.
class PhotosContentBase : public Response {
 public:
  virtual Text PhotoUrl() const = 0;
  virtual void PhotoUrl(Text value) = 0;

  // PhotoUrl with "?r240x240", made at the first read that finds PhotoUrl and kept from then on;
  // none while there is no PhotoUrl (or it is not an address).
  const std::optional<Platform::Net::Uri>& urlR240x240() const;

 private:
  mutable bool previewMade_ = false;
  mutable std::optional<Platform::Net::Uri> preview_;
};

}  // namespace LumivaPro::Network
