#pragma once

#include <cstdint>
#include <memory>

#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/views/UserStickersView.h"
#include "pages/Views/ElementExplorers/ContainerHooks.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The stickers: the recents and the user's own collections above the categories, which are the
// Discover search (its chips, its search box and the stickers found) and the shop's sticker
// packages, each in its shop control. A sticker, a recent sticker or the file of a shop item goes
// into the explorer's SelectedItem at every click, the same one again included.
class StickerExplorerView
    : public ExplorerListView<StickerExplorerView, Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel> {
 public:
  static std::shared_ptr<StickerExplorerView> Create();

  const std::shared_ptr<Platform::UI::ListView>& ParentListview() const noexcept { return parentListView_; }
  const std::shared_ptr<UserStickersView>& StickersView() const noexcept { return stickersView_; }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;

 private:
  // Gives each realised category its lists or its package's items and hooks their clicks.
  void SyncCategories();
  void Pick(std::shared_ptr<Platform::Runtime::Object> item);

  std::shared_ptr<UserStickersView> stickersView_;
  ContainerHooks stickerClicks_;
  ContainerHooks chipClicks_;
  ContainerHooks searches_;
  ContainerHooks shopPicks_;
  std::int64_t userStickerPicked_ = 0;
};

}  // namespace LumivaPro::Views::ElementExplorers
