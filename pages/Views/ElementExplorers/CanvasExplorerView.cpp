/*
 * Lists the canvas sizes and sends the chosen one to the view model. A click in the list passes on
 * the clicked item, while the source-size button builds an item of its own; both end in
 * OnCanvasItemSelected, so the view model handles them through one entry point.
 */
#include "pages/Views/ElementExplorers/CanvasExplorerView.h"

#include "editor/workspace/Item.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;

std::shared_ptr<CanvasExplorerView> CanvasExplorerView::Create() {
  auto view = Load("CanvasExplorerView");
  view->originalSizeButton_ = XamlReader::GetPart<Button>(*view, "OriginalSizeButton");
  return view;
}

void CanvasExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->CanvasItems() : nullptr);
  // The list is collapsed when there is no view model as well as when the view model hides it. The
  // state is read only when Fill runs.
  parentListView_->Visibility(vm && vm->IsItemsVisible() ? Visibility::Visible : Visibility::Collapsed);
}

void CanvasExplorerView::Attach() {
  auto weak = Weak();
  OnItemClick(parentListView_, [weak](const Platform::Runtime::Value& clicked) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    // A click that does not yield a size item, or that comes while no view model is set, is
    // ignored.
    if (auto item = ClickedAs<LumivaPro::Explorers::Item>(clicked); item && vm)
      self->RunClick([vm, item] { return vm->OnCanvasItemSelected(item); });
  });
  buttonClick_ = originalSizeButton_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->OriginalSizeButton_Click();
  });
}

void CanvasExplorerView::Detach() { originalSizeButton_->Click.remove(buttonClick_); }

void CanvasExplorerView::OriginalSizeButton_Click() {
  auto vm = ViewModel();
  if (!vm) return;
  // The source size is not taken from a list entry, so an earlier choice must not go on looking
  // selected.
  parentListView_->SelectedItem(Platform::Runtime::Value());
  // A size of 0 × 0 named "Source": the canvas tool takes the start photo's own size for it.
  auto source = std::make_shared<LumivaPro::Explorers::Item>();
  source->Name = ViewModel_t::SourceName;
  source->Width = 0;
  source->Height = 0;
  RunClick([vm, source] { return vm->OnCanvasItemSelected(source); });
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::CanvasExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::CanvasExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
