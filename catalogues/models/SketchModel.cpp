#include "catalogues/models/SketchModel.h"

#include "platform/runtime/FieldAsProperty.h"
#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::SketchModel) {
  type.Base<Platform::Runtime::Object>();
  // The tile's picture binds to it; bindings read properties, not fields.
  Platform::Runtime::FieldAsProperty(type, "Url", &Lumiva::Models::ExplorerDataModels::SketchModel::Url);
}
