#pragma once

#include <memory>

#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"
#include "platform/ui/controls/Button.h"

namespace LumivaPro::Views::ElementExplorers {

// The canvas sizes; a click sets one, the source-size button gives the start photo's own size.
class CanvasExplorerView
    : public ExplorerListView<CanvasExplorerView, Lumiva::ViewModels::ItemsExplorers::CanvasExplorerViewModel> {
 public:
  static std::shared_ptr<CanvasExplorerView> Create();

  const std::shared_ptr<Platform::UI::Button>& OriginalSizeButton() const noexcept { return originalSizeButton_; }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;

 private:
  void OriginalSizeButton_Click();

  std::shared_ptr<Platform::UI::Button> originalSizeButton_;
  Platform::Runtime::EventToken buttonClick_{};
};

}  // namespace LumivaPro::Views::ElementExplorers
