/*
 * Shows the explorer's exposure models in the view's list and passes a clicked one to the explorer
 * as an asynchronous operation through RunClick.
 */
#include "pages/Views/ElementExplorers/ExposureExplorerView.h"

#include <optional>
#include <string>

#include "catalogues/models/ExposureExplorerModel.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views::ElementExplorers {

void ExposureExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->ExposureExplorerModels() : nullptr);
}

void ExposureExplorerView::Attach() {
  // The view owns the list that stores this handler, so a strong pointer to the view would keep
  // both alive.
  OnItemClick(parentListView_, [weak = Weak()](const Platform::Runtime::Value& clicked) {
    auto self = weak.lock();
    if (!self) return;
    // Read at click time, so a click goes to the view model bound then.
    auto vm = self->ViewModel();
    // The operation shares ownership of both objects while it runs.
    if (auto model = ClickedAs<Lumiva::Models::ExplorerDataModels::ExposureExplorerModel>(clicked); model && vm)
      self->RunClick([vm, model] { return vm->OnExposureItemSelectedAsync(model); });
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::ExposureExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::ExposureExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
