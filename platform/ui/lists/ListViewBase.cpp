/*
 * Implements selection, item clicks and incremental loading for the list and grid views. A tap
 * goes from the container to its list, which raises ItemClick and then builds the new selection by
 * mode and hands it to Select. The selection is kept as items in selected_, and the containers'
 * IsSelected is only a reflection of it, written by Select and when a container is prepared.
 * Loading is a loop: layout, scrolling or becoming loaded calls LoadMoreIfShort, and a finished
 * request invalidates the layout, which checks again. The flags loading_ and waitingForScroll_
 * stop that loop while a request runs or after one failed.
 */
#include "platform/ui/lists/ListViewBase.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/ISupportIncrementalLoading.h"

#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

using Runtime::NotifyCollectionChangedAction;
using Runtime::Value;

PLATFORM_UI_PROPERTY(SelectorItem, bool, IsSelected, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(ListViewBase, ListViewSelectionMode, SelectionMode, PropertyMetadata(ListViewSelectionMode::Single))
PLATFORM_UI_PROPERTY(ListViewBase, bool, IsItemClickEnabled, PropertyMetadata(false))

// Not a tab stop by its default style, which a view's own item style may override.
SelectorItem::SelectorItem() = default;

bool SelectorItem::HitTestCore(Point) const { return true; }

// The base goes first, so a tap it leaves marked as handled neither selects nor clicks the item.
// Without a ListViewBase as templated parent the tap stays unhandled.
void SelectorItem::OnTapped(TappedRoutedEventArgs& args) {
  ContentControl::OnTapped(args);
  if (args.Handled()) return;
  if (auto owner = std::dynamic_pointer_cast<ListViewBase>(TemplatedParent())) {
    owner->OnContainerTapped(*this);
    args.Handled(true);
  }
}

ListViewItem::ListViewItem() { MinHeight(40); }
// The key names this class itself, so a derived class keeps the same default style until it
// overrides the method.
Runtime::Type ListViewItem::DefaultStyleKey() const { return Runtime::Type::Of<ListViewItem>(); }
Runtime::Type GridViewItem::DefaultStyleKey() const { return Runtime::Type::Of<GridViewItem>(); }

std::shared_ptr<UIElement> ListView::GetContainerForItemOverride() { return std::make_shared<ListViewItem>(); }
std::shared_ptr<UIElement> GridView::GetContainerForItemOverride() { return std::make_shared<GridViewItem>(); }
Runtime::Type ListView::DefaultStyleKey() const { return Runtime::Type::Of<ListView>(); }
Runtime::Type GridView::DefaultStyleKey() const { return Runtime::Type::Of<GridView>(); }

void ListViewBase::OnApplyTemplate() {
  ItemsControl::OnApplyTemplate();
  // The token belongs to the previous host, so it is used before both fields are overwritten.
  // Otherwise a scroll viewer from an old template would go on triggering loads.
  if (auto previous = scrollHost_.lock()) previous->ViewChanged.remove(viewChangedToken_);
  auto host = std::dynamic_pointer_cast<UI::ScrollViewer>(GetTemplateChild("ScrollViewer"));
  scrollHost_ = host;
  if (!host) return;
  // The handler holds the list weakly, so the scroll viewer does not keep it alive.
  std::weak_ptr<ListViewBase> weak = std::static_pointer_cast<ListViewBase>(shared_from_this());
  viewChangedToken_ = host->ViewChanged.add([weak](const auto&, const ScrollViewerViewChangedEventArgs&) {
    if (auto self = weak.lock()) {
      self->waitingForScroll_ = false;
      self->LoadMoreIfShort();
    }
  });
}

// Continues loading after a request: the new items cause a layout pass, which ends up here and
// asks again until enough lies below the view.
void ListViewBase::OnLayoutUpdated() {
  ItemsControl::OnLayoutUpdated();
  LoadMoreIfShort();
}

void ListViewBase::OnLoadedStateChanged(bool loaded) {
  ItemsControl::OnLoadedStateChanged(loaded);
  if (loaded) LoadMoreIfShort();
}

void ListViewBase::LoadMoreIfShort() {
  // Runs at every scroll step: a source that never pages costs nothing more.
  if (!incrementalSource_ || loading_ || waitingForScroll_ || !IsLoaded()) return;
  Value source = ItemsSource();
  if (!source.Is<std::shared_ptr<Runtime::Object>>()) return;
  // Holds the source for the rest of the method, since incremental is a plain pointer into it.
  auto owner = source.As<std::shared_ptr<Runtime::Object>>();
  auto incremental = dynamic_cast<Threading::ISupportIncrementalLoading*>(owner.get());
  if (!incremental || !incremental->HasMoreItems()) return;
  double viewport = ActualHeight(), below = 0;
  if (auto host = ScrollHost()) {
    viewport = host->ViewportHeight();
    below = host->ExtentHeight() - host->VerticalOffset() - viewport;
  } else if (const auto& panel = ItemsPanelRoot()) {
    below = panel->DesiredSize().Height - viewport;
  }
  // With a view of 600, an extent of 1500 and an offset of 400, 500 is left below, so a load
  // starts; at offset 300 exactly 600 is left and none does. A list with no height and nothing
  // below also returns here, as 0 is not less than 0.
  if (below >= viewport) return;
  // About a view's worth of items, judged by the items shown so far.
  std::uint32_t count = 1;
  // The extent divided by the item count is the average height per item: 50 items in 2000 make 40
  // each, so a view of 600 asks for 15. The checks avoid dividing by zero; without a scroll host,
  // items or extent the count stays 1.
  if (auto host = ScrollHost(); host && ItemCount() > 0 && host->ExtentHeight() > 0)
    count = static_cast<std::uint32_t>(std::max(1.0, std::ceil(viewport / (host->ExtentHeight() / ItemCount()))));
  // Set before the call, so a layout pass or scroll step that comes while the request runs does
  // not start a second one.
  loading_ = true;
  std::weak_ptr<ListViewBase> weak = std::static_pointer_cast<ListViewBase>(shared_from_this());
  Threading::Task<Threading::LoadMoreItemsResult> task;
  try {
    task = incremental->LoadMoreItemsAsync(count);
  } catch (const std::exception& error) {
    // A source that throws at once counts as a failed load; this also clears loading_, which would
    // otherwise block every later request.
    OnLoadDone(error.what());
    return;
  }
  auto dispatcher = Dispatcher();
  // The callback holds the list weakly, so a slow request does not keep it alive, and a list gone
  // by then is skipped. If the task completes on another thread, finish is queued to the
  // dispatcher, because it touches layout and the list's fields.
  task.OnCompleted([weak, task, dispatcher]() {
    auto finish = [weak, task]() {
      auto self = weak.lock();
      if (!self) return;
      std::optional<std::string> error;
      if (!task.IsCompletedSuccessfully()) {
        // This text stays as the reason unless the task carries an exception derived from
        // std::exception, whose message replaces it.
        error = task.IsCanceled() ? "cancelled" : "failed";
        try {
          if (auto exception = task.Exception()) std::rethrow_exception(exception);
        } catch (const std::exception& thrown) {
          error = thrown.what();
        } catch (...) {
        }
      }
      self->OnLoadDone(error);
    };
    if (dispatcher && !dispatcher->HasThreadAccess()) dispatcher->RunAsync(Threading::DispatcherPriority::Normal, finish);
    else finish();
  });
}

void ListViewBase::OnLoadDone(const std::optional<std::string>& failure) {
  loading_ = false;
  if (failure) {
    Runtime::DiagnosticTrace::Write("A list could not load more items: " + *failure);
    // Keeps the next layout pass from repeating the failed request at once; a ViewChanged of the
    // scroll host clears it.
    waitingForScroll_ = true;
    return;
  }
  // The new items change the layout; its pass looks again.
  InvalidateMeasure();
}

// Only an element that is a SelectorItem serves as its own container. Any other element is treated
// as content to be put in one.
bool ListViewBase::IsItemItsOwnContainerOverride(const Value& item) {
  return item.Is<std::shared_ptr<UIElement>>() &&
         std::dynamic_pointer_cast<SelectorItem>(item.As<std::shared_ptr<UIElement>>()) != nullptr;
}

void ListViewBase::PrepareContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Value& item) {
  ItemsControl::PrepareContainerForItemOverride(element, item);
  auto container = std::dynamic_pointer_cast<SelectorItem>(element);
  if (!container) return;
  // An item that is its own container keeps its content and templates; setting Content here would
  // make it its own content.
  if (!IsItemItsOwnContainerOverride(item)) {
    if (auto chosen = ItemTemplate()) container->ContentTemplate(chosen);
    if (auto selector = ItemTemplateSelector()) container->ContentTemplateSelector(selector);
    container->Content(item);
  }
  // Set for unselected items too, because a reused container may still show the state of the item
  // it held before.
  container->IsSelected(Contains(item));
}

bool ListViewBase::Contains(const Value& item) const {
  return std::find(selected_.begin(), selected_.end(), item) != selected_.end();
}

// Takes the whole wanted selection, not a change to it, and works out the difference by comparing
// items. With A and B selected, asking for B and C adds C, removes A and leaves B, C. The same
// items in another order are no difference, so the old order stays and no event is raised.
void ListViewBase::Select(std::vector<Value> items) {
  std::vector<Value> added, removed;
  for (const auto& item : items)
    if (!Contains(item)) added.push_back(item);
  for (const auto& item : selected_)
    if (std::find(items.begin(), items.end(), item) == items.end()) removed.push_back(item);
  if (added.empty() && removed.empty()) return;
  // Keep the order things were picked in: what stays, then what came.
  std::vector<Value> next;
  for (const auto& item : selected_)
    if (std::find(removed.begin(), removed.end(), item) == removed.end()) next.push_back(item);
  next.insert(next.end(), added.begin(), added.end());
  // Stored before the containers and the event, so that code they trigger already reads the new
  // selection.
  selected_ = std::move(next);
  // Finding each item's container searches the items; past a few, walking the containers is
  // cheaper (a virtualised list has few, however many items change).
  constexpr std::size_t kLookups = 16;
  if (added.size() + removed.size() <= kLookups) {
    for (const auto& item : removed)
      if (auto container = std::dynamic_pointer_cast<SelectorItem>(ContainerFromItem(item))) container->IsSelected(false);
    for (const auto& item : added)
      if (auto container = std::dynamic_pointer_cast<SelectorItem>(ContainerFromItem(item))) container->IsSelected(true);
  } else {
    for (std::size_t i = 0, n = ItemCount(); i < n; ++i)
      if (auto container = std::dynamic_pointer_cast<SelectorItem>(ContainerFromIndex(i)))
        container->IsSelected(Contains(ItemAt(i)));
  }
  SelectionChangedEventArgs args(std::move(added), std::move(removed));
  SelectionChanged(weak_from_this().lock(), args);
}

// Searched at each call, so the index follows inserts and moves without being updated. It is also
// -1 when the first picked item is no longer found.
int ListViewBase::SelectedIndex() const {
  if (selected_.empty()) return -1;
  auto index = IndexOfItem(selected_.front());
  return index ? static_cast<int>(*index) : -1;
}

void ListViewBase::SelectedIndex(int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= ItemCount() || SelectionMode() == ListViewSelectionMode::None) {
    Select({});
    return;
  }
  // A later Shift tap extends from this item, just as if it had been tapped.
  anchor_ = static_cast<std::size_t>(value);
  Select({ItemAt(static_cast<std::size_t>(value))});
}

Value ListViewBase::SelectedItem() const { return selected_.empty() ? Value() : selected_.front(); }

// Goes through the index, so the rules there for the mode and for missing items hold here too.
void ListViewBase::SelectedItem(const Value& value) {
  auto index = value.IsEmpty() ? std::nullopt : IndexOfItem(value);
  SelectedIndex(index ? static_cast<int>(*index) : -1);
}

void ListViewBase::SelectAll() {
  auto mode = SelectionMode();
  if (mode != ListViewSelectionMode::Multiple && mode != ListViewSelectionMode::Extended) return;
  std::vector<Value> all;
  for (std::size_t i = 0; i < ItemCount(); ++i) all.push_back(ItemAt(i));
  Select(std::move(all));
}

void ListViewBase::OnContainerTapped(UIElement& container) {
  auto index = IndexFromContainer(container);
  if (!index) return;
  Value item = ItemAt(*index);
  // Besides being the event's sender, this reference keeps the list alive if a click handler
  // releases the last other one.
  auto self = weak_from_this().lock();
  if (IsItemClickEnabled()) {
    ItemClickEventArgs args(item);
    args.OriginalSource(container.weak_from_this().lock());
    ItemClick(self, args);
  }
  // The click handler may have changed the items; pick the item wherever it is now.
  index = IndexOfItem(item);
  if (!index) return;
  auto modifiers = OwnerWindow() ? OwnerWindow()->Input().Modifiers() : VirtualKeyModifiers::None;
  switch (SelectionMode()) {
    case ListViewSelectionMode::None:
      return;
    case ListViewSelectionMode::Single:
      anchor_ = *index;
      Select({item});
      return;
    case ListViewSelectionMode::Multiple: {
      anchor_ = *index;
      // The toggle works on a copy, because Select needs the old selected_ to find what changed.
      auto next = selected_;
      if (Contains(item)) next.erase(std::find(next.begin(), next.end(), item));
      else next.push_back(item);
      Select(std::move(next));
      return;
    }
    case ListViewSelectionMode::Extended: {
      // Shift is tested before Ctrl, so both together pick the range. The anchor stays put: with
      // it at 5, a tap on 2 picks 2 to 5 and a following one on 8 picks 5 to 8. Without an anchor
      // inside the list, the tap is handled as one without Shift.
      if (HasFlag(modifiers, VirtualKeyModifiers::Shift) && anchor_ && *anchor_ < ItemCount()) {
        std::size_t from = std::min(*anchor_, *index), to = std::max(*anchor_, *index);
        std::vector<Value> range;
        for (std::size_t i = from; i <= to; ++i) range.push_back(ItemAt(i));
        Select(std::move(range));
        return;
      }
      anchor_ = *index;
      if (HasFlag(modifiers, VirtualKeyModifiers::Control)) {
        auto next = selected_;
        if (Contains(item)) next.erase(std::find(next.begin(), next.end(), item));
        else next.push_back(item);
        Select(std::move(next));
      } else {
        Select({item});
      }
      return;
    }
  }
}

// Adds and moves need no work on the selection, since it holds items and not indexes. Removals and
// replacements keep only the selected items that can still be found.
void ListViewBase::OnItemsChanged(const Runtime::NotifyCollectionChangedEventArgs& args) {
  ItemsControl::OnItemsChanged(args);
  switch (args.Action()) {
    case NotifyCollectionChangedAction::Reset:
      anchor_.reset();
      Select({});
      break;
    case NotifyCollectionChangedAction::Remove:
    case NotifyCollectionChangedAction::Replace: {
      // An item still in the list (a duplicate, or replaced by itself) stays selected.
      std::vector<Value> next;
      for (const auto& item : selected_)
        if (IndexOfItem(item)) next.push_back(item);
      if (anchor_ && *anchor_ >= ItemCount()) anchor_.reset();
      Select(std::move(next));
      break;
    }
    default:
      break;
  }
}

void ListViewBase::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ItemsControl::OnPropertyChanged(args);
  if (&args.Property() == &ItemsSourceProperty()) {
    const Value& source = args.NewValue();
    // LoadMoreIfShort reads this flag first, so the cast is made once per source here.
    incrementalSource_ = source.Is<std::shared_ptr<Runtime::Object>>() &&
                         dynamic_cast<Threading::ISupportIncrementalLoading*>(source.As<std::shared_ptr<Runtime::Object>>().get());
    return;
  }
  if (&args.Property() != &SelectionModeProperty()) return;
  auto mode = SelectionMode();
  if (mode == ListViewSelectionMode::None) Select({});
  else if (mode == ListViewSelectionMode::Single && selected_.size() > 1) Select({selected_.front()});
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ListViewSelectionMode) {
  using Platform::UI::ListViewSelectionMode;
  type.Member("None", ListViewSelectionMode::None);
  type.Member("Single", ListViewSelectionMode::Single);
  type.Member("Multiple", ListViewSelectionMode::Multiple);
  type.Member("Extended", ListViewSelectionMode::Extended);
}

PLATFORM_TYPE(Platform::UI::SelectorItem) {
  using namespace Platform::UI;
  type.Base<ContentControl>();
  RegisterProperty(type, SelectorItem::IsSelectedProperty(), &SelectorItem::IsSelected, &SelectorItem::IsSelected);
}

PLATFORM_TYPE(Platform::UI::ListViewItem) {
  type.Base<Platform::UI::SelectorItem>();
}

PLATFORM_TYPE(Platform::UI::GridViewItem) {
  type.Base<Platform::UI::SelectorItem>();
}

PLATFORM_TYPE(Platform::UI::ListViewBase) {
  using namespace Platform::UI;
  using L = ListViewBase;
  type.Base<ItemsControl>();
  // The name is passed twice because getter and setter are overloads; the parameter each is passed
  // to picks the right one.
  RegisterProperty(type, L::SelectionModeProperty(), &L::SelectionMode, &L::SelectionMode);
  RegisterProperty(type, L::IsItemClickEnabledProperty(), &L::IsItemClickEnabled, &L::IsItemClickEnabled);
  RegisterProperty(type, L::CanDragItemsProperty(), &L::CanDragItems, &L::CanDragItems);
  RegisterProperty(type, L::CanReorderItemsProperty(), &L::CanReorderItems, &L::CanReorderItems);
}

PLATFORM_TYPE(Platform::UI::ListView) { type.Base<Platform::UI::ListViewBase>(); }

PLATFORM_TYPE(Platform::UI::GridView) { type.Base<Platform::UI::ListViewBase>(); }
