#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/workspace/CacheManager.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/UserControl.h"

namespace AppModel {
class RoundLoadCtrl;
}
namespace Platform::UI {
class ListView;
}

namespace LumivaPro::Views {

// The backgrounds of a canvas or a text texture: the packaged ones and the shop's packages, by
// category. The picked item's address lands in SelectedUrl, which the templates bind.
class BackgroundControl : public Platform::UI::UserControl, public Platform::Runtime::INotifyPropertyChanged {
 public:
  static constexpr const char* Address = "ms-appx:///Views/BackgroundControl.xaml";
  using Text = std::optional<std::string>;

  static std::shared_ptr<BackgroundControl> Create();

  // An empty text is ignored: the address stays what it was.
  Text SelectedUrl() const;
  void SelectedUrl(Text value);
  static const Platform::UI::DependencyProperty& SelectedUrlProperty();

  const Lumiva::AppManager::CacheManager::PackageList& BackgroundCategories() const { return backgroundCategories_; }
  void BackgroundCategories(Lumiva::AppManager::CacheManager::PackageList value);
  const Platform::Runtime::Value& SelectedItem() const { return selectedItem_; }
  // A catalogue item gives its download address, a file its path, none gives none.
  void SelectedItem(Platform::Runtime::Value value);

  const std::shared_ptr<Platform::UI::ListView>& ParentListview() const { return parentListview_; }
  const std::shared_ptr<AppModel::RoundLoadCtrl>& LoadCtrl() const { return loadCtrl_; }
  // The latest load of the categories; completes however it ends.
  const Platform::Threading::Task<void>& Loading() const { return loading_; }

  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  static Platform::Threading::Task<void> LoadCategories(std::shared_ptr<BackgroundControl> self);
  static void KeepAddressWhenEmpty(Platform::UI::DependencyObject& d,
                                   const Platform::UI::DependencyPropertyChangedEventArgs& e);
  void OnPropertyChanged(std::string_view name);
  void ShowLoading(bool shown);

  Lumiva::AppManager::CacheManager::PackageList backgroundCategories_;
  Platform::Runtime::Value selectedItem_;
  std::shared_ptr<Platform::UI::ListView> parentListview_;
  std::shared_ptr<AppModel::RoundLoadCtrl> loadCtrl_;
  Platform::Threading::Task<void> loading_ = Platform::Threading::TaskFactory::CompletedTask();
  PropertyChangedEvent propertyChanged_;
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
