#pragma once

#include <string>

#include "network/records/StampBase.h"
#include "platform/json/Json.h"

namespace LumivaPro::Network::Legacy {

// The brush stamp of the first brush catalogues: hyphenated keys, and an icon named after the
// shape when the stamp has no thumbnail.
class Stamp : public StampBase {
 public:
  Text ThumbUrl;

  // ThumbUrl when there is one, else the packaged picture of the shape.
  std::string Icon() const;

  static const Platform::Json::Members<Stamp>& JsonMembers();
};

}  // namespace LumivaPro::Network::Legacy
