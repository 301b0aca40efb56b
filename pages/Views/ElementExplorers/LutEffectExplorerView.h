#pragma once

#include <memory>

#include "catalogues/explorers/LutEffectExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The colour filters in their categories, each shown as the photo's thumbnail through it; a click
// on a filter picks it, the one already picked included. Leaving the view stops a thumbnail run
// still under way.
class LutEffectExplorerView
    : public ExplorerListView<LutEffectExplorerView, LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel> {
 public:
  static std::shared_ptr<LutEffectExplorerView> Create() { return Load("LutEffectExplorerView", "ParentListview"); }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;
};

}  // namespace LumivaPro::Views::ElementExplorers
