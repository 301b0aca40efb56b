/*
 * Shows the face parts in one list and the recent effects in another, and sends clicks on either,
 * or on Shuffle, to the view model. Picking a face part and shuffling both run as coroutines that
 * wait for the view model and then clear the selection in the recents list. A click on a recent
 * effect goes straight to the view model and leaves both selections as they are.
 */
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
  // Without a view model both lists are handed null, so items of an earlier one are not passed on
  // again.
  Show(parentListView_, vm ? vm->CanvasItems() : nullptr);
  Show(parentListView1_, vm ? vm->Recents() : nullptr);
}

void CanvasEffectExplorerView::Attach() {
  // The handlers hold the view weakly, since it owns the controls that store them.
  auto weak = Weak();
  OnItemClick(parentListView_, [weak](const Value& clicked) {
    if (auto self = weak.lock()) self->ParentListView_ItemClick(clicked);
  });
  OnItemClick(parentListView1_, [weak](const Value& clicked) {
    if (auto self = weak.lock()) self->ParentListView1_ItemClick(clicked);
  });
  shuffleClick_ = shuffle_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->Shuffle_Click();
  });
}

void CanvasEffectExplorerView::ParentListView_ItemClick(const Value& clicked) {
  auto vm = ViewModel();
  // Here the view is held strongly, because the lambda calls a member on it when RunClick runs it.
  auto self = std::static_pointer_cast<CanvasEffectExplorerView>(shared_from_this());
  if (auto item = ClickedAs<ViewModel_t::Item>(clicked); item && vm)
    RunClick([self, vm, item] { return self->PickFacePart(vm, item); });
}

void CanvasEffectExplorerView::ParentListView1_ItemClick(const Value& clicked) {
  auto vm = ViewModel();
  if (auto item = ClickedAs<ViewModel_t::Item>(clicked); item && vm)
    RunClick([vm, item] { return vm->OnRecentItemSelected(item); });
}

void CanvasEffectExplorerView::Shuffle_Click() {
  auto vm = ViewModel();
  // Nothing to shuffle before a face part is picked.
  if (!vm || parentListView_->SelectedItem().IsEmpty()) return;
  auto self = std::static_pointer_cast<CanvasEffectExplorerView>(shared_from_this());
  RunClick([self, vm] { return self->ShuffleAgain(vm); });
}

// Attach adds a new Shuffle handler at each call, so the old one must go first or one click would
// shuffle twice.
void CanvasEffectExplorerView::Detach() { shuffle_->Click.remove(shuffleClick_); }

Platform::Threading::Task<void> CanvasEffectExplorerView::PickFacePart(std::shared_ptr<ViewModel_t> vm,
                                                                      std::shared_ptr<ViewModel_t::Item> item) {
  // Keeps the view alive across the wait; the coroutine touches parentListView1_ afterwards, and
  // the caller's reference may be gone by then.
  auto self = shared_from_this();
  auto pick = vm->OnCanvasItemSelected(std::move(item));
  co_await pick;
  // Reached only once the pick has finished, so the recent effect stays selected meanwhile, and
  // also if the wait throws.
  parentListView1_->SelectedItem(Value());
}

Platform::Threading::Task<void> CanvasEffectExplorerView::ShuffleAgain(std::shared_ptr<ViewModel_t> vm) {
  // As in PickFacePart, the view must outlive the wait because its recents list is used after it.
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
