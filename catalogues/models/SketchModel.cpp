#include "catalogues/models/SketchModel.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::SketchModel) {
  type.Base<Platform::Runtime::Object>();
  // The tile's picture binds to it.
  type.Field("Url", &Lumiva::Models::ExplorerDataModels::SketchModel::Url);
}
