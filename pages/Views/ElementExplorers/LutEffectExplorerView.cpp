/*
 * Shows the explorer's effect categories and writes a clicked effect into its SelectedItem;
 * unloading the view cancels the rendering in progress.
 */
#include "pages/Views/ElementExplorers/LutEffectExplorerView.h"

#include "network/records/EffectSettingsItem.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views::ElementExplorers {

void LutEffectExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->LutEffectCategory() : nullptr);
}

void LutEffectExplorerView::Attach() {
  // The effects sit in lists inside the category containers, so the clicks are taken from those
  // and not from parentListView_ itself.
  OnNestedItemClick(parentListView_, [weak = Weak()](const Platform::Runtime::Value& clicked) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    if (auto effect = ClickedAs<LumivaPro::Network::EffectSettingsItem>(clicked); effect && vm) vm->SelectedItem(effect);
  });
}

// The base calls this on each unload, including when no view model is bound.
void LutEffectExplorerView::Detach() {
  auto vm = ViewModel();
  if (!vm) return;
  // The view model may have no cancellation object, and then there is nothing to cancel.
  if (const auto& rendering = vm->CancellationRendering()) rendering->Cancel();
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::LutEffectExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::LutEffectExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
