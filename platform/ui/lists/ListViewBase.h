#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/lists/ItemsControl.h"
#include "platform/ui/core/RoutedEventArgs.h"

namespace Platform::UI {

class ScrollViewer;

enum class ListViewSelectionMode { None, Single, Multiple, Extended };

class SelectionChangedEventArgs : public RoutedEventArgs {
 public:
  SelectionChangedEventArgs(std::vector<Runtime::Value> added, std::vector<Runtime::Value> removed)
      : added_(std::move(added)), removed_(std::move(removed)) {}
  const std::vector<Runtime::Value>& AddedItems() const noexcept { return added_; }
  const std::vector<Runtime::Value>& RemovedItems() const noexcept { return removed_; }

 private:
  std::vector<Runtime::Value> added_;
  std::vector<Runtime::Value> removed_;
};

class ItemClickEventArgs : public RoutedEventArgs {
 public:
  explicit ItemClickEventArgs(Runtime::Value clicked) : clicked_(std::move(clicked)) {}
  const Runtime::Value& ClickedItem() const noexcept { return clicked_; }

 private:
  Runtime::Value clicked_;
};

// The container of one item of a list or grid view. It takes taps over its whole area; its
// IsSelected follows the list's selection.
class SelectorItem : public ContentControl {
 public:
  bool IsSelected() const;
  void IsSelected(bool value);
  static const DependencyProperty& IsSelectedProperty();

 protected:
  SelectorItem();
  bool HitTestCore(Point local) const override;
  void OnTapped(TappedRoutedEventArgs& args) override;
};

class ListViewItem : public SelectorItem {
 public:
  ListViewItem();

 protected:
  Runtime::Type DefaultStyleKey() const override;
};

class GridViewItem : public SelectorItem {
 public:
  GridViewItem() = default;

 protected:
  Runtime::Type DefaultStyleKey() const override;
};

// A list whose items the user picks from with taps.
//
// Selection: None picks nothing; Single picks the tapped item; Multiple toggles it; Extended picks
// only it, with Ctrl held toggles it, and with Shift held picks the range from the last item picked
// without Shift. SelectionChanged is raised only when the selection really changed. With
// IsItemClickEnabled, ItemClick comes first and the selection is applied after it, so a handler
// that needs the clicked item reads ClickedItem, not SelectedIndex. Items leaving the source leave
// the selection; a reset clears it.
//
// An ItemsSource that loads incrementally is asked for more, one request at a time, while the
// content below the view is shorter than the view. A failed request is noted in the diagnostic
// trace and asked again at the next scroll.
class ListViewBase : public ItemsControl {
 public:
  ListViewSelectionMode SelectionMode() const;
  void SelectionMode(ListViewSelectionMode value);
  bool IsItemClickEnabled() const;
  void IsItemClickEnabled(bool value);

  static const DependencyProperty& SelectionModeProperty();
  static const DependencyProperty& IsItemClickEnabledProperty();

  // A press on an item that moves past the drag threshold drags the item (or, when it is
  // selected, every selected item), after DragItemsStarting.
  bool CanDragItems() const;
  void CanDragItems(bool value);
  // With AllowDrop and CanDragItems, items dragged within the list move in the items source to
  // where they are dropped.
  bool CanReorderItems() const;
  void CanReorderItems(bool value);
  static const DependencyProperty& CanDragItemsProperty();
  static const DependencyProperty& CanReorderItemsProperty();

  // -1 and an empty value when nothing is selected; the first item picked otherwise. Setting
  // either selects only that item (-1, an empty value or an item not in the list clear the
  // selection).
  int SelectedIndex() const;
  void SelectedIndex(int value);
  Runtime::Value SelectedItem() const;
  void SelectedItem(const Runtime::Value& value);
  // In the order they were picked.
  const std::vector<Runtime::Value>& SelectedItems() const noexcept { return selected_; }
  void SelectAll();

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const SelectionChangedEventArgs&> SelectionChanged;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const ItemClickEventArgs&> ItemClick;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, DragItemsStartingEventArgs&> DragItemsStarting;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, DragItemsCompletedEventArgs&> DragItemsCompleted;

  // For the containers: a tap on `container`.
  virtual void OnContainerTapped(UIElement& container);

  // The template's part "ScrollViewer"; null without one.
  std::shared_ptr<UI::ScrollViewer> ScrollHost() const { return scrollHost_.lock(); }

 protected:
  bool IsItemItsOwnContainerOverride(const Runtime::Value& item) override;
  void PrepareContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Runtime::Value& item) override;
  void OnItemsChanged(const Runtime::NotifyCollectionChangedEventArgs& args) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  void OnApplyTemplate() override;
  void OnLayoutUpdated() override;
  void OnLoadedStateChanged(bool loaded) override;
  bool ContainersWaitForPanel() const override { return true; }

  bool IsDragSourceFor(const std::shared_ptr<UIElement>& pressed) const override;
  void OnDragStarting(const std::shared_ptr<UIElement>& pressed, DragStartingEventArgs& args) override;
  void OnDragCompleted(DataPackageOperation result) override;
  void OnDragEnter(DragEventArgs& args) override;
  void OnDragOver(DragEventArgs& args) override;
  void OnDrop(DragEventArgs& args) override;
  // Moves the dragged items, in list order, so that the first takes the place of the item at
  // `index` (past the end: the last place). False when nothing could move.
  virtual bool MoveDraggedItems(const std::vector<Runtime::Value>& items, std::size_t index);

 private:
  // The item whose container holds `element`.
  std::optional<Runtime::Value> ItemUnder(const std::shared_ptr<UIElement>& element) const;
  bool IsReordering() const;
  // A drag of this list's own items over it, when it reorders, is accepted as a move.
  void AcceptReorder(DragEventArgs& args) const;

  void LoadMoreIfShort();
  // `failure` says why a load failed; none when it succeeded.
  void OnLoadDone(const std::optional<std::string>& failure);

  void Select(std::vector<Runtime::Value> items);
  bool Contains(const Runtime::Value& item) const;

  std::vector<Runtime::Value> selected_;
  // The items of the drag this list started, while it runs.
  std::vector<Runtime::Value> dragged_;
  std::optional<std::size_t> anchor_;
  std::weak_ptr<UI::ScrollViewer> scrollHost_;
  Runtime::EventToken viewChangedToken_;
  bool loading_ = false;
  // A load failed: wait for the user to scroll before asking again.
  bool waitingForScroll_ = false;
  // The items source pages in more items; judged when the source is set, not at every scroll step.
  bool incrementalSource_ = false;
};

// Its items panel is an ItemsStackPanel unless ItemsPanel says otherwise.
class ListView : public ListViewBase {
 protected:
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  Runtime::Type DefaultStyleKey() const override;
};

// Its items panel is an ItemsWrapGrid unless ItemsPanel says otherwise.
class GridView : public ListViewBase {
 protected:
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  Runtime::Type DefaultStyleKey() const override;
};

}  // namespace Platform::UI
