#pragma once

#include "network/records/StampBase.h"
#include "platform/json/Json.h"

namespace LumivaPro::Network {

// A brush stamp of the packaged brush catalogues and of the server's quick brushes. Read by its
// declared member names, exactly.
class Stamp : public StampBase {
 public:
  const Text& ThumbUrl() const { return thumbUrl_; }
  // Also makes the thumbnail the icon and the stamp an artistic brush.
  void ThumbUrl(Text value);
  Text Icon;
  // The name of BrushCategory.
  Text CategoryName() const;
  // Only a non-empty text that names a category exactly changes it.
  void CategoryName(Text value);

  static const Platform::Json::Members<Stamp>& JsonMembers();

 private:
  Text thumbUrl_;
};

}  // namespace LumivaPro::Network
