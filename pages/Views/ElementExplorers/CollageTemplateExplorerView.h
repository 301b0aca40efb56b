#pragma once

#include <memory>

#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "pages/Views/ElementExplorers/CollageExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The categories of the collage-template tool's polygon layouts (broken shards, strips), each
// layout drawn by a collage tile; a click on a layout picks it.
class CollageTemplateExplorerView : public CollageExplorerViewBase<CollageTemplateExplorerView, Lumiva::ViewModels::ItemsExplorers::CollageTemplateExplorerViewModel> {
 public:
  static std::shared_ptr<CollageTemplateExplorerView> Create() { return Load("CollageTemplateExplorerView"); }
};

}  // namespace LumivaPro::Views::ElementExplorers
