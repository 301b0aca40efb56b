#include "catalogues/models/CanvasEffectItem.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::CanvasEffectItem) { type.Base<Platform::Runtime::Object>(); }
