#pragma once

#include <memory>

#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/categories/Category.h"
#include "editor/workspace/categories/Detail.h"
#include "editor/workspace/categories/IPackageSupport.h"
#include "network/paging/IncrementalLoadingLocalCollection.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/security/Guid.h"
#include "platform/threading/Task.h"
#include "shell/recents/RecentItemData.h"

namespace Lumiva::IO {
class VFile;
}

namespace Lumiva::ViewModels::ItemsExplorers {

// The mask tool's explorer: the packaged mask categories, the shop's mask packages and the
// recent masks. A catalogue mask's layers are downloaded and handed over as one group.
class MaskExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using Recents = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<AppManager::Recents::RecentItemData>>>;
  using Packages = std::shared_ptr<
      LumivaPro::Network::IncrementalLoadingLocalCollection<std::shared_ptr<Editor::Categories::IPackageSupport>>>;
  using Task = Platform::Threading::Task<void>;

  static constexpr int PackagesPageSize = 10;

  MaskExplorerViewModel() = default;

  const Packages& MaskCategory() const { return maskCategory_; }
  void MaskCategory(Packages value);
  const Recents& RecentlyUsedItems() const { return recentlyUsedItems_; }
  void RecentlyUsedItems(Recents value);
  // The group of the catalogue mask picked last, for binding only.
  const Platform::Security::Guid& GroupId() const { return groupId_; }
  void GroupId(Platform::Security::Guid value);
  const std::shared_ptr<Platform::Runtime::Object>& SelectedItem() const { return selectedItem_; }
  // Every set starts the pick for the value, the same one again included: a catalogue mask, a
  // file or a recent mask; anything else does nothing.
  void SelectedItem(std::shared_ptr<Platform::Runtime::Object> value);

  Task LoadItems();
  Task ShowRecentMasks();

 protected:
  Task InternalLoadAsync() override { return LoadItems(); }

 private:
  std::shared_ptr<MaskExplorerViewModel> Self();
  void MaskSelected(std::shared_ptr<Platform::Runtime::Object> item);
  Task SelectAsync(std::shared_ptr<Platform::Runtime::Object> item);
  Task OnSelectedMaskAsync(std::shared_ptr<Editor::Categories::Detail> mask);
  Task OnRecentMaskItemSelected(std::shared_ptr<AppManager::Recents::RecentItemData> item);
  Task CreateGroupResource(std::shared_ptr<IO::VFile> file);

  Packages maskCategory_;
  Recents recentlyUsedItems_;
  Platform::Security::Guid groupId_;
  std::shared_ptr<Platform::Runtime::Object> selectedItem_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
