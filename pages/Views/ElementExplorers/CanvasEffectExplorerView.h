#pragma once

#include <memory>

#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ListViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The face parts of the canvas effect and the recent effects; Shuffle makes the picked face part
// once more. Its handlers follow each showing, so a view shown again still answers.
class CanvasEffectExplorerView
    : public ExplorerListView<CanvasEffectExplorerView, Lumiva::ViewModels::ItemsExplorers::CanvasEffectExplorerViewModel> {
 public:
  static std::shared_ptr<CanvasEffectExplorerView> Create();

  const std::shared_ptr<Platform::UI::ListView>& ParentListView1() const noexcept { return parentListView1_; }
  const std::shared_ptr<Platform::UI::Button>& Shuffle() const noexcept { return shuffle_; }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;

 private:
  void ParentListView_ItemClick(const Platform::Runtime::Value& clicked);
  void ParentListView1_ItemClick(const Platform::Runtime::Value& clicked);
  void Shuffle_Click();
  Platform::Threading::Task<void> PickFacePart(std::shared_ptr<ViewModel_t> vm, std::shared_ptr<ViewModel_t::Item> item);
  Platform::Threading::Task<void> ShuffleAgain(std::shared_ptr<ViewModel_t> vm);

  std::shared_ptr<Platform::UI::ListView> parentListView1_;
  std::shared_ptr<Platform::UI::Button> shuffle_;
  Platform::Runtime::EventToken shuffleClick_{};
};

}  // namespace LumivaPro::Views::ElementExplorers
