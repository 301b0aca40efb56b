#include "pages/Views/ElementExplorers/CanvasEffectExplorerView.h"

#include "catalogues/models/CanvasEffectItem.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;
using Platform::Runtime::Value;

std::shared_ptr<CanvasEffectExplorerView> CanvasEffectExplorerView::Create() {
  auto view = Load("CanvasEffectExplorerView");
  view->parentListView1_ = XamlReader::GetPart<ListView>(*view, "ParentListView1");
  view->shuffle_ = XamlReader::GetPart<Button>(*view, "Shuffle");
  return view;
}

void CanvasEffectExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->CanvasItems() : nullptr);
  Show(parentListView1_, vm ? vm->Recents() : nullptr);
}

void CanvasEffectExplorerView::Attach() {
  using Item = ViewModel_t::Item;
  auto weak = Weak();
  OnItemClick(parentListView_, [weak](const Value& clicked) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    if (auto item = ClickedAs<Item>(clicked); item && vm)
      self->RunClick([self, vm, item] { return self->PickFacePart(vm, item); });
  });
  OnItemClick(parentListView1_, [weak](const Value& clicked) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    if (auto item = ClickedAs<Item>(clicked); item && vm)
      self->RunClick([vm, item] { return vm->OnRecentItemSelected(item); });
  });
  shuffleClick_ = shuffle_->Click.add([weak](const auto&, auto&) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    // Nothing to shuffle before a face part is picked.
    if (!vm || self->parentListView_->SelectedItem().IsEmpty()) return;
    self->RunClick([self, vm] { return self->ShuffleAgain(vm); });
  });
}

void CanvasEffectExplorerView::Detach() { shuffle_->Click.remove(shuffleClick_); }

Platform::Threading::Task<void> CanvasEffectExplorerView::PickFacePart(std::shared_ptr<ViewModel_t> vm,
                                                                      std::shared_ptr<ViewModel_t::Item> item) {
  auto self = shared_from_this();
  auto pick = vm->OnCanvasItemSelected(std::move(item));
  co_await pick;
  parentListView1_->SelectedItem(Value());
}

Platform::Threading::Task<void> CanvasEffectExplorerView::ShuffleAgain(std::shared_ptr<ViewModel_t> vm) {
  auto self = shared_from_this();
  auto shuffle = vm->OnShuffleClick();
  co_await shuffle;
  parentListView1_->SelectedItem(Value());
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::CanvasEffectExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::CanvasEffectExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
