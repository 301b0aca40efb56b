#pragma once

#include <memory>

#include "catalogues/explorers/CollageGridExplorerViewModel.h"
#include "pages/Views/ElementExplorers/CollageExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The categories of the collage-grid tool's layouts (the content network's new grids, then the packaged ones), each
// layout drawn by a collage tile; a click on a layout picks it.
class CollageGridExplorerView : public CollageExplorerViewBase<CollageGridExplorerView, Lumiva::ViewModels::ItemsExplorers::CollageGridExplorerViewModel> {
 public:
  static std::shared_ptr<CollageGridExplorerView> Create() { return Load("CollageGridExplorerView"); }
};

}  // namespace LumivaPro::Views::ElementExplorers
