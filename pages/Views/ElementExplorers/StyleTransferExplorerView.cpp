/*
 * Lists the view model's style-transfer effects and passes a click on one of them back to the view
 * model. Fill supplies the items, or none without a view model, and Attach decides which view
 * model call a clicked style starts.
 */
#include "pages/Views/ElementExplorers/StyleTransferExplorerView.h"

#include <optional>
#include <string>

#include "catalogues/models/StyleTransferModel.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views::ElementExplorers {

void StyleTransferExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->StyleTransferEffects() : nullptr);
}

void StyleTransferExplorerView::Attach() {
  // The handler holds the view weakly, so the subscription does not keep the view alive. The view
  // model is read at each click and may have changed since Attach.
  OnItemClick(parentListView_, [weak = Weak()](const Platform::Runtime::Value& clicked) {
    auto self = weak.lock();
    if (!self) return;
    auto vm = self->ViewModel();
    auto style = ClickedAs<Lumiva::Models::ExplorerDataModels::StyleTransferModel>(clicked);
    if (!style || !vm) return;
    // "None" lets the user pick a picture of their own to take the style from.
    if (style->Title() == std::optional<std::string>("None"))
      self->RunClick([vm] { return vm->MyComputerPhotos(); });
    else
      self->RunClick([vm, style] { return vm->OnStyleItemSelected(style); });
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::StyleTransferExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::StyleTransferExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
