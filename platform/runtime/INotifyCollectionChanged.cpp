/*
 * Builds the change records that a list hands to its listeners. The constructor is private, so
 * each record comes from one of the factories, which fix the action and decide which item lists
 * stay empty and which indexes are -1.
 */
#include "platform/runtime/INotifyCollectionChanged.h"

namespace Platform::Runtime {

NotifyCollectionChangedEventArgs::NotifyCollectionChangedEventArgs(
    NotifyCollectionChangedAction action, std::vector<Value> newItems, std::vector<Value> oldItems,
    int newStartingIndex, int oldStartingIndex)
    : action_(action),
      newItems_(std::move(newItems)),
      oldItems_(std::move(oldItems)),
      newStartingIndex_(newStartingIndex),
      oldStartingIndex_(oldStartingIndex) {}

NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Reset() {
  return {NotifyCollectionChangedAction::Reset, {}, {}, -1, -1};
}

NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Added(std::vector<Value> items,
                                                                         int index) {
  return {NotifyCollectionChangedAction::Add, std::move(items), {}, index, -1};
}

NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Removed(
    std::vector<Value> items, int index) {
  // Removed items go into the old slots: removing x at 2 gives no new items, new index -1, old
  // items {x} and old index 2.
  return {NotifyCollectionChangedAction::Remove, {}, std::move(items), -1, index};
}

NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Replaced(
    std::vector<Value> newItems, std::vector<Value> oldItems, int index) {
  // The index is given twice because a replacement leaves its items where they were.
  return {NotifyCollectionChangedAction::Replace, std::move(newItems), std::move(oldItems), index,
          index};
}

NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Moved(std::vector<Value> items,
                                                                         int newIndex,
                                                                         int oldIndex) {
  // Copied before `items` is moved from below, since a move reports the same items in both the new
  // and the old list.
  std::vector<Value> oldItems = items;
  return {NotifyCollectionChangedAction::Move, std::move(items), std::move(oldItems), newIndex,
          oldIndex};
}

}  // namespace Platform::Runtime
