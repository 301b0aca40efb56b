/*
 * Feeds the view model's magic effects to the list and, on a click, hands the clicked effect's id
 * back to the view model through RunClick.
 */
#include "pages/Views/ElementExplorers/MagicExplorerView.h"

#include <optional>
#include <string>

#include "network/ai/MagicEffectData.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views::ElementExplorers {

void MagicExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->MagicEffects() : nullptr);
}

void MagicExplorerView::Attach() {
  // The handler holds the view weakly, so the list the view holds does not keep the view alive
  // through its own handler.
  OnItemClick(parentListView_, [weak = Weak()](const Platform::Runtime::Value& clicked) {
    auto self = weak.lock();
    if (!self) return;
    auto vm = self->ViewModel();
    if (auto effect = ClickedAs<LumivaPro::Network::MagicEffectData>(clicked); effect && vm) {
      // An effect without an id is still sent on, with an empty string as its id.
      auto uid = effect->uid.value_or(std::string());
      self->RunClick([vm, uid] { return vm->OnMagicItemSelected(uid); });
    }
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::MagicExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::MagicExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
