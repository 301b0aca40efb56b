#pragma once

#include <memory>

#include "catalogues/explorers/SketchExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The sketch styles, the recent sketches or the packaged drawings, whichever the start and the
// explorer's state call for, chosen again after each load so that a showing lists the recents made
// since the last. A click goes to the explorer by the class of the clicked item.
class SketchExplorerView
    : public ExplorerListView<SketchExplorerView, Lumiva::ViewModels::ItemsExplorers::SketchExplorerViewModel> {
 public:
  static std::shared_ptr<SketchExplorerView> Create() { return Load("SketchExplorerView"); }

 protected:
  void Attach() override;
  Platform::Threading::Task<void> LoadExplorer(std::shared_ptr<Explorer_t> explorer) override;

 private:
  void ShowSketchSources(ViewModel_t& vm);
  Platform::Threading::Task<void> SketchClicked(std::shared_ptr<ViewModel_t> vm, Platform::Runtime::Value clicked);
};

}  // namespace LumivaPro::Views::ElementExplorers
