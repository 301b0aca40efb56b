/*
 * Lets items be dragged out of a list and reordered inside it. OnDragStarting works out which
 * items leave and keeps them in dragged_. While that is filled, and dropping and reordering are
 * on, the enter and over handlers accept a Move, and OnDrop turns the pointer position into an
 * index for MoveDraggedItems. OnDragCompleted empties dragged_ again. A press that finds no
 * draggable item is passed on to ItemsControl.
 */
#include <algorithm>

#include "platform/runtime/IBindableVector.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

using Runtime::Value;

PLATFORM_UI_PROPERTY(ListViewBase, bool, CanDragItems, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(ListViewBase, bool, CanReorderItems, PropertyMetadata(false))

std::optional<Value> ListViewBase::ItemUnder(const std::shared_ptr<UIElement>& element) const {
  // Climbs from the element towards the list, so a press deep inside a row still finds the row's
  // item; reaching the list itself or the top of the tree gives nullopt.
  for (auto at = element; at && at.get() != this; at = at->VisualParent())
    if (auto item = ItemFromContainer(*at)) return item;
  return std::nullopt;
}

bool ListViewBase::IsDragSourceFor(const std::shared_ptr<UIElement>& pressed) const {
  if (CanDragItems() && ItemUnder(pressed)) return true;
  return ItemsControl::IsDragSourceFor(pressed);
}

void ListViewBase::OnDragStarting(const std::shared_ptr<UIElement>& pressed, DragStartingEventArgs& args) {
  auto item = CanDragItems() ? ItemUnder(pressed) : std::nullopt;
  if (!item) return ItemsControl::OnDragStarting(pressed, args);
  std::vector<Value> items{*item};
  auto mode = SelectionMode();
  bool many = mode == ListViewSelectionMode::Multiple || mode == ListViewSelectionMode::Extended;
  // Pressing a selected item takes the whole selection along, pressing an unselected one drags
  // just that item. The copy is sorted by index, so the items travel in list order whatever the
  // order of selected_.
  if (many && std::find(selected_.begin(), selected_.end(), *item) != selected_.end()) {
    items = selected_;
    std::sort(items.begin(), items.end(), [&](const Value& a, const Value& b) {
      return IndexOfItem(a).value_or(0) < IndexOfItem(b).value_or(0);
    });
  }
  DragItemsStartingEventArgs starting(items, args.Data());
  starting.OriginalSource(pressed);
  DragItemsStarting(shared_from_this(), starting);
  if (starting.Cancel()) return args.Cancel(true);
  // A source that names its operation offers only that one.
  if (auto requested = args.Data()->RequestedOperation(); requested != DataPackageOperation::None)
    args.AllowedOperations(requested);
  // Set last, so a cancelled start does not record its items as being dragged.
  dragged_ = std::move(items);
}

void ListViewBase::OnDragCompleted(DataPackageOperation result) {
  if (dragged_.empty()) return ItemsControl::OnDragCompleted(result);
  // The exchange empties dragged_ before the handlers run, so IsReordering is already false for
  // them.
  DragItemsCompletedEventArgs args(std::exchange(dragged_, {}), result);
  args.OriginalSource(shared_from_this());
  DragItemsCompleted(shared_from_this(), args);
}

bool ListViewBase::IsReordering() const { return CanReorderItems() && AllowDrop() && !dragged_.empty(); }

void ListViewBase::AcceptReorder(DragEventArgs& args) const {
  if (IsReordering() && HasFlag(args.AllowedOperations(), DataPackageOperation::Move))
    args.AcceptedOperation(DataPackageOperation::Move);
}

void ListViewBase::OnDragEnter(DragEventArgs& args) {
  ItemsControl::OnDragEnter(args);
  AcceptReorder(args);
}

void ListViewBase::OnDragOver(DragEventArgs& args) {
  ItemsControl::OnDragOver(args);
  AcceptReorder(args);
}

void ListViewBase::OnDrop(DragEventArgs& args) {
  ItemsControl::OnDrop(args);
  if (!IsReordering() || args.AcceptedOperation() != DataPackageOperation::Move) return;
  auto self = std::static_pointer_cast<UIElement>(shared_from_this());
  auto under = ItemUnder(VisualTreeHelper::HitTest(args.GetPosition(nullptr), self));
  std::size_t index = under ? IndexOfItem(*under).value_or(ItemCount()) : ItemCount();
  if (!MoveDraggedItems(dragged_, index)) args.AcceptedOperation(DataPackageOperation::None);
  args.Handled(true);
}

bool ListViewBase::MoveDraggedItems(const std::vector<Value>& items, std::size_t index) {
  Value source = ItemsSource();
  Runtime::IBindableVector* vector = &Items();
  // With an ItemsSource it is the source that gets reordered; one that is no IBindableVector makes
  // the move fail, and OnDrop then reports None.
  if (!source.IsEmpty()) {
    auto owner = source.Is<std::shared_ptr<Runtime::Object>>() ? source.As<std::shared_ptr<Runtime::Object>>() : nullptr;
    vector = dynamic_cast<Runtime::IBindableVector*>(owner.get());
  }
  if (!vector || vector->Size() == 0) return false;
  std::size_t target = std::min(index, vector->Size() - 1);
  bool moved = false;
  // From A B C D E, dropping B and C at index 3 gives A C D B E, then A D B C E with target still
  // 3. Dropping D and E at 1 gives A D B C E, raises target to 2, then gives A D E B C.
  for (const auto& item : items) {
    auto from = IndexOfItem(item);
    if (!from) continue;
    if (!vector->TryMove(*from, target)) return moved;
    moved = true;
    // An item moved up pushes the next one's place down; one moved down frees its old place.
    if (*from > target) target = std::min(target + 1, vector->Size() - 1);
  }
  return moved;
}

namespace {
// The constant exists for its initialiser, which registers both events by name during static
// initialisation.
const bool g_listDragMembers = [] {
  XamlMembers::Event("DragItemsStarting", &ListViewBase::DragItemsStarting);
  XamlMembers::Event("DragItemsCompleted", &ListViewBase::DragItemsCompleted);
  return true;
}();
}  // namespace

}  // namespace Platform::UI
