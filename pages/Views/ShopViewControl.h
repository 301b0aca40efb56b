#pragma once

#include <memory>
#include <string>

#include "catalogues/shop/ShopManager.h"
#include "pages/Views/ShopItemSelectedArgs.h"
#include "platform/graphics/BlendEffect.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/controls/StandardUICommand.h"
#include "platform/ui/core/UserControl.h"
#include "shell/controls/ExpandableListViewV2.h"

namespace LumivaPro::Views {

// The items of one shop package as previews. A click on an item downloads the package when it is
// not installed and hands the item's file to the host; the package command downloads the whole
// package. The manager is chosen at each load: the font shop for ManagerType "Font".
class ShopViewControl : public Platform::UI::UserControl, public Platform::Runtime::INotifyPropertyChanged {
 public:
  using Package = std::shared_ptr<Lumiva::AppManager::ShopPackageModel>;
  using Item = std::shared_ptr<Lumiva::AppManager::ShopPackageItemModel>;
  // Handlers receive none as arguments for a package command.
  using ShopItemSelectedEvent = Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&,
                                                         const std::shared_ptr<ShopItemSelectedArgs>&>;

  static constexpr const char* DefaultBlendedImageUri = "ms-appx:///Assets/white_background.jpg";

  static std::shared_ptr<ShopViewControl> Create();

  Platform::Runtime::Value SelectedItem() const;
  void SelectedItem(Platform::Runtime::Value value);
  Platform::Runtime::Value ShopItems() const;
  void ShopItems(Platform::Runtime::Value value);
  std::string BlendedImageUri() const;
  void BlendedImageUri(std::string value);
  Platform::Graphics::BlendMode ImageBlendMode() const;
  void ImageBlendMode(Platform::Graphics::BlendMode value);
  std::string ToolTypeToDownload() const;
  void ToolTypeToDownload(std::string value);

  static const Platform::UI::DependencyProperty& SelectedItemProperty();
  static const Platform::UI::DependencyProperty& ShopItemsProperty();
  static const Platform::UI::DependencyProperty& BlendedImageUriProperty();
  static const Platform::UI::DependencyProperty& ImageBlendModeProperty();
  static const Platform::UI::DependencyProperty& ToolTypeToDownloadProperty();

  const std::string& ManagerType() const noexcept { return managerType_; }
  void ManagerType(std::string value) { managerType_ = std::move(value); }
  const std::shared_ptr<Platform::UI::StandardUICommand>& ShopCommand() const noexcept { return shopCommand_; }
  // True while any click of this control is being handled.
  bool IsLoadingVisible() const noexcept { return runningClicks_ > 0; }

  ShopItemSelectedEvent ShopItemSelected;
  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

  void SelectManager();
  const std::shared_ptr<Lumiva::AppManager::ShopManager>& ShopManager() const noexcept { return _shopManager; }
  // The action of clicks and commands; `item` is none for a whole package. A failure ends it
  // with no event, after the loading flag is taken back.
  Platform::Threading::Task<void> OnShopClick(Package package, Item item);

  const std::shared_ptr<LumivaPro::CustomControl::ExpandableListViewV2>& ExpandableListView() const noexcept {
    return expandableListView_;
  }

 protected:
  void OnLoadedStateChanged(bool loaded) override;
  void OnPropertyChanged(std::string_view name);

 private:
  void ExpandableListView_ItemClick(const LumivaPro::CustomControl::ExpandableListViewV2::Sender& sender,
                                    const LumivaPro::CustomControl::ExpandableListViewV2::ItemClickEventArgs& args);
  void ShopCommand_ExecuteRequested(const Platform::UI::ExecuteRequestedEventArgs& args);
  Platform::Threading::FireAndForget ShopClick(Package package, Item item);
  void LoadingStarted();
  void LoadingEnded();

  std::string managerType_;
  std::shared_ptr<Platform::UI::StandardUICommand> shopCommand_ = std::make_shared<Platform::UI::StandardUICommand>();
  std::shared_ptr<Lumiva::AppManager::ShopManager> _shopManager;
  std::shared_ptr<LumivaPro::CustomControl::ExpandableListViewV2> expandableListView_;
  PropertyChangedEvent propertyChanged_;
  int runningClicks_ = 0;
  Platform::Runtime::EventToken itemClick_{}, executeRequested_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
