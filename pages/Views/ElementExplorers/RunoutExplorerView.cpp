/*
 * Shows the view model's run-out items and passes a clicked one back to it as the whole object,
 * with the work started through RunClick.
 */
#include "pages/Views/ElementExplorers/RunoutExplorerView.h"

#include <optional>
#include <string>

#include "catalogues/models/RunOutItem.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views::ElementExplorers {

void RunoutExplorerView::Fill() {
  auto vm = ViewModel();
  // With no view model the list is given null in place of its items.
  Show(parentListView_, vm ? vm->RunOutItems() : nullptr);
}

void RunoutExplorerView::Attach() {
  OnItemClick(parentListView_, [weak = Weak()](const Platform::Runtime::Value& clicked) {
    auto self = weak.lock();
    if (!self) return;
    auto vm = self->ViewModel();
    // View model and item are captured as shared pointers, so both stay alive for as long as the
    // work holds them.
    if (auto item = ClickedAs<Lumiva::Models::ExplorerDataModels::RunOutItem>(clicked); item && vm)
      self->RunClick([vm, item] { return vm->OnRunoutItemSelected(item); });
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::RunoutExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::RunoutExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
