#pragma once

#include <memory>

#include "catalogues/explorers/StyleTransferExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// The style-transfer styles; a click applies one, "None" picks the user's own style picture.
class StyleTransferExplorerView : public ExplorerListView<StyleTransferExplorerView, Lumiva::ViewModels::ItemsExplorers::StyleTransferExplorerViewModel> {
 public:
  static std::shared_ptr<StyleTransferExplorerView> Create() { return Load("StyleTransferExplorerView"); }

 protected:
  void Attach() override;
  void Fill() override;
};

}  // namespace LumivaPro::Views::ElementExplorers
