#pragma once

#include <memory>

#include "catalogues/explorers/MagicExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The server's magic effects; a click applies one by its id.
class MagicExplorerView : public ExplorerListView<MagicExplorerView, Lumiva::ViewModels::ItemsExplorers::MagicExplorerViewModel> {
 public:
  static std::shared_ptr<MagicExplorerView> Create() { return Load("MagicExplorerView"); }

 protected:
  void Attach() override;
  void Fill() override;
};

}  // namespace LumivaPro::Views::ElementExplorers
