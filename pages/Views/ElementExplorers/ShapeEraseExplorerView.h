#pragma once

#include <memory>

#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The erasing shapes by icon; a click starts erasing with one.
class ShapeEraseExplorerView : public ExplorerListView<ShapeEraseExplorerView, Lumiva::ViewModels::ItemsExplorers::ShapeEraseExplorerViewModel> {
 public:
  static std::shared_ptr<ShapeEraseExplorerView> Create() { return Load("ShapeEraseExplorerView"); }

 protected:
  void Attach() override;
  void Fill() override;
};

}  // namespace LumivaPro::Views::ElementExplorers
