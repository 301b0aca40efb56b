/*
 * Makes a bindable copy of a recent item and raises its change event on request. The inherited
 * setters raise nothing, so call OnPropertyChanged after using them.
 */
#include "shell/recents/RecentViewItemData.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::AppManager::Recents {

RecentViewItemData::RecentViewItemData(const RecentItemData& data) {
  Id(data.Id());
  UId(data.UId());
  IconPath(data.IconPath());
  ImagePath(data.ImagePath());
  IsLocal(data.IsLocal());
  RecItemType(data.RecItemType());
  TimeStamp(data.TimeStamp());
}

void RecentViewItemData::OnPropertyChanged(const std::string& propertyName) {
  // Null when no shared_ptr owns this item; handlers then receive a null sender.
  std::shared_ptr<Platform::Runtime::Object> sender = weak_from_this().lock();
  propertyChanged_(sender, Platform::Runtime::PropertyChangedEventArgs(propertyName));
}

}  // namespace Lumiva::AppManager::Recents

PLATFORM_TYPE(Lumiva::AppManager::Recents::RecentViewItemData) {
  type.Base<Lumiva::AppManager::Recents::RecentItemData>().Implements<Platform::Runtime::INotifyPropertyChanged>();
}
