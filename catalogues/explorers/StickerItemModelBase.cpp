/*
 * Stores a section's title, tells listeners about it, and registers it as a property under its
 * name.
 */
#include "catalogues/explorers/StickerItemModelBase.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::ItemsExplorers {

void StickerItemModelBase::Name(std::optional<std::string> value) {
  name_ = std::move(value);
  // Without listeners no event is built. With them it is raised on every set, even for an equal
  // title.
  if (!propertyChanged_.HasHandlers()) return;
  std::shared_ptr<Platform::Runtime::Object> self = weak_from_this().lock();
  propertyChanged_(self, Platform::Runtime::PropertyChangedEventArgs("Name"));
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::StickerItemModelBase) {
  using S = Lumiva::ViewModels::ItemsExplorers::StickerItemModelBase;
  type.Property("Name", &S::Name, &S::Name);
}
