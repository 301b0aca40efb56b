#include "catalogues/models/RunOutItem.h"

#include "platform/runtime/FieldAsProperty.h"
#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::RunOutItem) {
  type.Base<Platform::Runtime::Object>();
  // The run-out list shows each item's title.
  Platform::Runtime::FieldAsProperty(type, "Title", &Lumiva::Models::ExplorerDataModels::RunOutItem::Title);
}
