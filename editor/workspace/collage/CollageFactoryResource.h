#pragma once

#include <memory>

#include "editor/workspace/collage/CollageResource.h"
#include "editor/workspace/collage/ICollageBuilder.h"

namespace LumivaPro::Editor {

// A new builder of the kind; none for a value outside the enumeration.
class CollageFactoryResource {
 public:
  static std::shared_ptr<ICollageBuilder> GetBuilder(CollageResource kind);
};

}  // namespace LumivaPro::Editor
