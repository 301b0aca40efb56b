#include "catalogues/models/RunOutItem.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::RunOutItem) { type.Base<Platform::Runtime::Object>(); }
