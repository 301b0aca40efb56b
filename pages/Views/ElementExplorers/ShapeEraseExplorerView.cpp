/*
 * Lists the view model's shapes and reports a clicked one as a single text joined from its two
 * addresses.
 */
#include "pages/Views/ElementExplorers/ShapeEraseExplorerView.h"

#include <optional>
#include <string>

#include "catalogues/models/Shapes.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views::ElementExplorers {

void ShapeEraseExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->Shapes() : nullptr);
}

void ShapeEraseExplorerView::Attach() {
  // Unlike a handler that goes through RunClick, this one calls the view model directly, so the
  // call is made within the click itself.
  OnItemClick(parentListView_, [weak = Weak()](const Platform::Runtime::Value& clicked) {
    auto self = weak.lock();
    if (!self) return;
    auto vm = self->ViewModel();
    // A clicked item of another class gives null and is ignored. For a resource "a.svg" and an
    // icon "a.png" the view model receives "a.svg*a.png".
    auto shape = ClickedAs<Lumiva::Models::ExplorerDataModels::Shapes>(clicked);
    // The explorer takes the shape as one text: its resource, "*", its icon.
    if (shape && vm) vm->OnShapeItemSelected(shape->ResourceUrl + "*" + shape->IconUrl);
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::ShapeEraseExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::ShapeEraseExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
