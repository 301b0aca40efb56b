#include "catalogues/models/CanvasEffectItem.h"

#include "platform/runtime/FieldAsProperty.h"
#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::CanvasEffectItem) {
  using I = Lumiva::Models::ExplorerDataModels::CanvasEffectItem;
  type.Base<Platform::Runtime::Object>();
  // The canvas-effect lists show each face part's name and picture.
  Platform::Runtime::FieldAsProperty(type, "Name", &I::Name);
  Platform::Runtime::FieldAsProperty(type, "Url", &I::Url);
}
