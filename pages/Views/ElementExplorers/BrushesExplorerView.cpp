/*
 * Connects the stamp lists, the eraser and the new-layer button to the explorer's view model. Fill
 * shows the categories, and SyncStampLists gives the category lists their stamps and a click
 * handler that writes SelectedItem. That setter and the eraser handler both look the lists up
 * afresh, then use selectedItem_ to find the one whose selection must go.
 */
#include "pages/Views/ElementExplorers/BrushesExplorerView.h"

#include <utility>

#include "editor/workspace/categories/Category.h"
#include "network/records/Stamp.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;
using LumivaPro::CustomControl::ExpandableListViewV2;
using Platform::Runtime::Value;

namespace {

// The list inside a category's expandable list that shows the selection.
std::shared_ptr<ListViewBase> StampListInside(const ExpandableListViewV2& category) {
  // Pre-order visits parents before children, so the outermost match wins. Callers must expect
  // null when no such list is in the tree.
  for (const auto& element : VisualTreeHelper::GetDescendants(category, TreeOrder::PreOrder))
    if (auto list = std::dynamic_pointer_cast<ListViewBase>(element); list && list->Name() == "MainListView") return list;
  return nullptr;
}

// The outer control and its inner list each have a selection of their own, so a match in either
// counts.
bool StampListHolds(const ExpandableListViewV2& category, const Value& stamp) {
  if (category.SelectedItem() == stamp) return true;
  auto inner = StampListInside(category);
  return inner && inner->SelectedItem() == stamp;
}

// Clears what the list shows selected without writing anything back into the view: only a
// pick writes there.
void ClearStampList(ExpandableListViewV2& category) {
  category.SelectedItem(Value());
  if (auto inner = StampListInside(category)) inner->SelectedItem(Value());
}

}  // namespace

std::shared_ptr<BrushesExplorerView> BrushesExplorerView::Create() {
  auto view = Load("BrushesExplorerView", "ParentListview");
  view->eraseButton_ = XamlReader::GetPart<RadioButton>(*view, "EraseButton");
  view->addLayerButton_ = XamlReader::GetPart<Button>(*view, "AddLayerButton");
  return view;
}

void BrushesExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->BrushesCategory() : nullptr);
  SyncStampLists();
}

void BrushesExplorerView::Attach() {
  auto weak = Weak();
  // New containers arrive with layout when the categories change, so the lists are synced again
  // then.
  AfterLayout(parentListView_, [weak] {
    if (auto self = weak.lock()) self->SyncStampLists();
  });
  eraseChecked_ = eraseButton_->Checked.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->EraseButton_Checked();
  });
  addLayerClick_ = addLayerButton_->Click.add([weak](const auto&, auto&) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    if (vm) self->RunClick([vm] { return vm->AddNewLayer(); });
  });
}

void BrushesExplorerView::Detach() {
  eraseButton_->Checked.remove(eraseChecked_);
  addLayerButton_->Click.remove(addLayerClick_);
  stampClicks_.Clear();
}

void BrushesExplorerView::SyncStampLists() {
  // Without this check a layout callback arriving after unloading could hook clicks again that
  // Detach has already cleared.
  if (!IsLoaded()) return;
  std::weak_ptr<BrushesExplorerView> weak = Weak();
  SyncCategoryLists(
      *parentListView_, stampClicks_,
      [](const Lumiva::Editor::Categories::Category& category) {
        return category.Stamps ? Value(category.Stamps) : Value();
      },
      [weak](const Value& clicked) {
        auto self = weak.lock();
        // A click goes through the SelectedItem setter, so it takes the same path as a pick
        // written from outside.
        if (auto stamp = ClickedAs<LumivaPro::Network::Stamp>(clicked); self && stamp) self->SelectedItem(Value(stamp));
      });
}

void BrushesExplorerView::FindCategoryLists() {
  categoryLists_.clear();
  for (auto& part : PartsInContainers<ExpandableListViewV2>(*parentListView_)) categoryLists_.push_back(std::move(part.element));
}

void BrushesExplorerView::ClearListHolding(const Value& stamp) {
  // An empty stamp could match the first list that has nothing selected, so there is nothing to
  // search for.
  if (stamp.IsEmpty()) return;
  for (const auto& list : categoryLists_) {
    if (StampListHolds(*list, stamp)) {
      ClearStampList(*list);
      return;
    }
  }
}

void BrushesExplorerView::SelectedItem(Value value) {
  auto stamp = ClickedAs<LumivaPro::Network::Stamp>(value);
  // Only a real stamp switches the eraser off. A value without one leaves the button alone, yet is
  // still stored, announced and passed on as a null stamp.
  if (stamp) eraseButton_->IsChecked(false);
  FindCategoryLists();
  // Must come before the assignment below: selectedItem_ still names the previous pick here. Going
  // from stamp A in one list to B in another clears A's list and leaves B's selection alone.
  ClearListHolding(selectedItem_);
  selectedItem_ = std::move(value);
  propertyChanged_(shared_from_this(), Platform::Runtime::PropertyChangedEventArgs("SelectedItem"));
  // Not awaited: the next pick may start while this one runs.
  if (auto vm = ViewModel()) RunClick([vm, stamp] { return vm->OnBrushItemSelected(stamp); });
}

void BrushesExplorerView::EraseButton_Checked() {
  if (auto vm = ViewModel()) RunClick([vm] { return vm->EraseBrush(); });
  // The eraser is on: no stamp shows selected, though the last one stays picked.
  FindCategoryLists();
  // selectedItem_ is kept, so SelectedItem still reports the last stamp and no change is
  // announced.
  ClearListHolding(selectedItem_);
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::BrushesExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::BrushesExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>().Implements<Platform::Runtime::INotifyPropertyChanged>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  // Registered with its setter, so a write made by property name also runs a full pick.
  type.Property("SelectedItem", &V::SelectedItem, &V::SelectedItem);
}
