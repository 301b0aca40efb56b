/*
 * Builds the overlay in two steps, constructing it and then running Initialise on the shared
 * pointer, and registers that route as the type's factory.
 */
#include "editor/workspace/views/BrushesSpriteView.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Views {

std::shared_ptr<BrushesSpriteView> BrushesSpriteView::Create() {
  auto view = std::make_shared<BrushesSpriteView>();
  Initialise(view);
  return view;
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::BrushesSpriteView) {
  type.Base<LumivaPro::Views::StaticSpriteView>();
  type.Factory(&LumivaPro::Views::BrushesSpriteView::Create);
}
