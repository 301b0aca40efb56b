#include "catalogues/models/SketchModel.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::SketchModel) {
  type.Base<Platform::Runtime::Object>();
  // The tile's picture binds to it; bindings read properties, not fields.
  using M = Lumiva::Models::ExplorerDataModels::SketchModel;
  type.ComputedProperty<std::string>("Url", [](const Platform::Runtime::Object& target) { return static_cast<const M&>(target).Url; });
}
