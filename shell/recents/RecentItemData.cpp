#include "shell/recents/RecentItemData.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::AppManager::Recents::RecentItemData) {
  type.Base<Platform::Runtime::Object>();
  // The recents lists show the thumbnail by name.
  type.Property("IconPath", &Lumiva::AppManager::Recents::RecentItemData::IconPath);
}
