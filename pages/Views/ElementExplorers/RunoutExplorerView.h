#pragma once

#include <memory>

#include "catalogues/explorers/RunOutExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The run-out effects by title; a click applies one. Its handler follows each showing.
class RunoutExplorerView : public ExplorerListView<RunoutExplorerView, Lumiva::ViewModels::ItemsExplorers::RunOutExplorerViewModel> {
 public:
  static std::shared_ptr<RunoutExplorerView> Create() { return Load("RunoutExplorerView"); }

 protected:
  void Attach() override;
  void Fill() override;
};

}  // namespace LumivaPro::Views::ElementExplorers
