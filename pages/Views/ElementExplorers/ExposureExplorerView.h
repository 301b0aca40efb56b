#pragma once

#include <memory>

#include "catalogues/explorers/ExposureExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The exposure variants of the double- and colour-exposure tools; a click applies one.
class ExposureExplorerView : public ExplorerListView<ExposureExplorerView, Lumiva::ViewModels::ItemsExplorers::ExposureExplorerViewModel> {
 public:
  static std::shared_ptr<ExposureExplorerView> Create() { return Load("ExposureExplorerView"); }

 protected:
  void Attach() override;
  void Fill() override;
};

}  // namespace LumivaPro::Views::ElementExplorers
