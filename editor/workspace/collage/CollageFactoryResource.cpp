/*
 * Chooses the collage builder for a kind and returns a new one on each call, so no two collages
 * share a builder's state.
 */
#include "editor/workspace/collage/CollageFactoryResource.h"

#include "editor/workspace/collage/PathCollageResourceBuilder.h"
#include "editor/workspace/collage/ShapeCollageResourceBuilder.h"

namespace LumivaPro::Editor {

std::shared_ptr<ICollageBuilder> CollageFactoryResource::GetBuilder(CollageResource kind) {
  switch (kind) {
    case CollageResource::ShapeCollage:
      return std::make_shared<ShapeCollageResourceBuilder>();
    case CollageResource::PathCollage:
      return std::make_shared<PathCollageResourceBuilder>();
  }
  // Reached only by a value cast from outside the enumeration.
  return nullptr;
}

}  // namespace LumivaPro::Editor
