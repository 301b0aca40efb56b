#include "shell/recents/RecentItemData.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::AppManager::Recents::RecentItemData) { type.Base<Platform::Runtime::Object>(); }
