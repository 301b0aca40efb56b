#pragma once

#include <string>

#include "platform/runtime/INotifyPropertyChanged.h"
#include "shell/recents/RecentItemData.h"

namespace Lumiva::AppManager::Recents {

// A recent item as a list binds it.
class RecentViewItemData : public RecentItemData, public Platform::Runtime::INotifyPropertyChanged {
 public:
  RecentViewItemData() = default;
  // Copies all seven properties.
  explicit RecentViewItemData(const RecentItemData& data);

  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }
  // Raised with this item as sender; the empty name means every property.
  void OnPropertyChanged(const std::string& propertyName = "");

 private:
  PropertyChangedEvent propertyChanged_;
};

}  // namespace Lumiva::AppManager::Recents
