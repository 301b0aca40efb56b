#pragma once

#include <memory>

#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ContainerHooks.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The mask categories, each packaged one as a list of masks and each shop package as its shop
// control, above the recent masks. A mask, a recent mask or the file of a shop item goes into
// the explorer's SelectedItem at every click, the same one again included: the explorer picks on
// every write.
class MaskExplorerView
    : public ExplorerListView<MaskExplorerView, Lumiva::ViewModels::ItemsExplorers::MaskExplorerViewModel> {
 public:
  static std::shared_ptr<MaskExplorerView> Create();

  const std::shared_ptr<Platform::UI::ListView>& ParentListview() const noexcept { return parentListView_; }
  const std::shared_ptr<Platform::UI::ListView>& MaskListView() const noexcept { return maskListView_; }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;

 private:
  // Gives each realised category its masks or its package's items and hooks their picks.
  void SyncCategories();
  void Pick(std::shared_ptr<Platform::Runtime::Object> item);

  std::shared_ptr<Platform::UI::ListView> maskListView_;
  ContainerHooks maskClicks_;
  ContainerHooks shopPicks_;
};

}  // namespace LumivaPro::Views::ElementExplorers
