#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Platform::Runtime {

enum class NotifyCollectionChangedAction { Add = 0, Remove = 1, Replace = 2, Move = 3, Reset = 4 };

// One change of a list. Indexes are -1 where the change has none (every index of a reset, the
// old index of an addition, the new index of a removal); the items are boxed.
class NotifyCollectionChangedEventArgs {
 public:
  static NotifyCollectionChangedEventArgs Reset();
  static NotifyCollectionChangedEventArgs Added(std::vector<Value> items, int index);
  static NotifyCollectionChangedEventArgs Removed(std::vector<Value> items, int index);
  static NotifyCollectionChangedEventArgs Replaced(std::vector<Value> newItems,
                                                   std::vector<Value> oldItems, int index);
  static NotifyCollectionChangedEventArgs Moved(std::vector<Value> items, int newIndex,
                                                int oldIndex);

  NotifyCollectionChangedAction Action() const noexcept { return action_; }
  const std::vector<Value>& NewItems() const noexcept { return newItems_; }
  const std::vector<Value>& OldItems() const noexcept { return oldItems_; }
  int NewStartingIndex() const noexcept { return newStartingIndex_; }
  int OldStartingIndex() const noexcept { return oldStartingIndex_; }

 private:
  NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction action, std::vector<Value> newItems,
                                   std::vector<Value> oldItems, int newStartingIndex,
                                   int oldStartingIndex);

  NotifyCollectionChangedAction action_;
  std::vector<Value> newItems_;
  std::vector<Value> oldItems_;
  int newStartingIndex_;
  int oldStartingIndex_;
};

// A list that tells its listeners of each change, synchronously, after the change was made.
class INotifyCollectionChanged {
 public:
  using CollectionChangedEvent =
      Event<const std::shared_ptr<Object>&, const NotifyCollectionChangedEventArgs&>;

  virtual ~INotifyCollectionChanged() = default;
  virtual CollectionChangedEvent& CollectionChanged() = 0;
};

}  // namespace Platform::Runtime
