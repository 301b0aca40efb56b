#pragma once

#include <memory>
#include <string>

#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/categories/Category.h"
#include "editor/workspace/categories/IPackageSupport.h"
#include "network/paging/IncrementalLoadingLocalCollection.h"
#include "network/records/StickerItemModel.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "shell/recents/RecentItemData.h"

namespace Lumiva::IO {
class VFile;
}

namespace Lumiva::ViewModels::ItemsExplorers {

// The sticker tool's explorer: the recent stickers, then one paged list of the Discover search
// (hashtag chips and a search box) followed by the shop's sticker packages. A click downloads
// the sticker (an SVG becomes a PNG) and hands it to the editor.
class StickerExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using Recents = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<AppManager::Recents::RecentItemData>>>;
  using Packages = std::shared_ptr<
      LumivaPro::Network::IncrementalLoadingLocalCollection<std::shared_ptr<Editor::Categories::IPackageSupport>>>;
  using Stickers = Editor::Categories::Category::ListOf<std::shared_ptr<LumivaPro::Network::StickerItemModel>>;
  using Task = Platform::Threading::Task<void>;

  static constexpr int ChipCount = 6;
  static constexpr int DiscoverPageSize = 30;
  static constexpr int PackagesPageSize = 10;

  StickerExplorerViewModel() = default;

  const Recents& RecentlyUsedItems() const { return recentlyUsedItems_; }
  void RecentlyUsedItems(Recents value);
  const Packages& StickerCategory() const { return stickerCategory_; }
  void StickerCategory(Packages value);
  const std::shared_ptr<Platform::Runtime::Object>& SelectedItem() const { return selectedItem_; }
  // A value starts its click flow, which clears the selection again however it ends.
  void SelectedItem(std::shared_ptr<Platform::Runtime::Object> value);
  const std::string& SearchText() const { return searchText_; }
  // Searches Discover for the text, on every set; nothing before the load.
  void SearchText(std::string value);
  const std::string& SelectedHashtag() const { return selectedHashtag_; }
  // Searches Discover for the chip, on every set; nothing before the load.
  void SelectedHashtag(std::string value);

  Task GetStickersCategory();
  Task UpdateRecentSticker();
  std::shared_ptr<Editor::Categories::Category> GetDiscoverCategory();
  // A new paged search for `query`; nothing is fetched until the list is asked for items.
  static Stickers GetDiscoverStickers(std::string query = "");
  void Dispose() override;

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<StickerExplorerViewModel> Self();
  void OnHashTagRequested();
  void OnSearchRequested();
  Platform::Threading::FireAndForget StickerSelected(std::shared_ptr<Platform::Runtime::Object> item);
  Task SelectAsync(std::shared_ptr<Platform::Runtime::Object> item);
  Task OnStickerItemSelected(std::shared_ptr<LumivaPro::Network::StickerItemModel> item);
  Task OnRecentStickerItemSelected(std::shared_ptr<AppManager::Recents::RecentItemData> item);
  Task CreateGroupResource(std::shared_ptr<IO::VFile> file);

  Recents recentlyUsedItems_;
  Packages stickerCategory_;
  std::shared_ptr<Editor::Categories::Category> discover_;
  std::shared_ptr<Platform::Runtime::Object> selectedItem_;
  std::string searchText_;
  std::string selectedHashtag_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
