/*
 * Implements a list that reports its own changes. The public methods check their arguments and
 * pass on to the protected virtual ...Item methods, which refuse a forbidden nested change, alter
 * the items, and then raise the property changes followed by the collection change. An override
 * should call the base method, or raise these events itself, for listeners to stay in step. A
 * counter shared by the raising and checking methods tells whether a collection event is running.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/IBindableVector.h"
#include "platform/runtime/INotifyCollectionChanged.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Platform::Runtime {

// A list that notifies each change: first "Count" (when the count changed) and "Item[]" as property
// changes, then the collection change. A collection-changed handler may change the list only while
// it is the one handler: with more, the others would see a change they had not been told of yet.
template <class T>
class ObservableCollection : public Object,
                             public INotifyCollectionChanged,
                             public INotifyPropertyChanged,
                             public IBindableVector {
 public:
  ObservableCollection() = default;
  explicit ObservableCollection(std::vector<T> items) : items_(std::move(items)) {}

  std::size_t Count() const noexcept { return items_.size(); }
  bool Empty() const noexcept { return items_.empty(); }
  // CheckIndex runs first, so a bad index fails with the runtime's own out-of-range error and not
  // with std::out_of_range.
  const T& operator[](std::size_t index) const { return items_.at(CheckIndex(index, "index")); }
  const std::vector<T>& Items() const noexcept { return items_; }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }
  // -1 when absent.
  int IndexOf(const T& item) const {
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  void Add(T item) { InsertItem(items_.size(), std::move(item)); }
  void Insert(std::size_t index, T item) {
    // An index equal to the size is allowed and appends; only a larger one fails.
    if (index > items_.size()) throw ArgumentOutOfRangeException("index");
    InsertItem(index, std::move(item));
  }
  // Removes only the first equal item. When there is none, the list stays as it is and no event is
  // raised.
  bool Remove(const T& item) {
    int index = IndexOf(item);
    if (index < 0) return false;
    RemoveItem(static_cast<std::size_t>(index));
    return true;
  }
  void RemoveAt(std::size_t index) { RemoveItem(CheckIndex(index, "index")); }
  // The indexer's set: replaces the item.
  void SetAt(std::size_t index, T item) { SetItem(CheckIndex(index, "index"), std::move(item)); }
  // Both indexes are checked before anything moves, so a bad new index loses no item.
  void Move(std::size_t oldIndex, std::size_t newIndex) {
    CheckIndex(oldIndex, "oldIndex");
    CheckIndex(newIndex, "newIndex");
    MoveItem(oldIndex, newIndex);
  }
  void Clear() { ClearItems(); }

  CollectionChangedEvent& CollectionChanged() override { return collectionChanged_; }
  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

  std::size_t Size() const override { return items_.size(); }
  Value GetAt(std::size_t index) const override { return Value((*this)[index]); }
  bool TryMove(std::size_t oldIndex, std::size_t newIndex) override {
    // Reports a bad index by its result where Move throws. Equal indexes count as success without
    // any event, while Move raises its events even then.
    if (oldIndex >= items_.size() || newIndex >= items_.size()) return false;
    if (oldIndex != newIndex) MoveItem(oldIndex, newIndex);
    return true;
  }

 protected:
  // Expects an index from 0 to the size, already checked by the caller. The list gets a copy, so
  // that the item itself can then be moved into the event.
  virtual void InsertItem(std::size_t index, T item) {
    CheckReentrancy();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    RaiseCountAndIndexer(true);
    RaiseCollectionChanged(
        NotifyCollectionChangedEventArgs::Added({Value(std::move(item))}, static_cast<int>(index)));
  }

  virtual void RemoveItem(std::size_t index) {
    CheckReentrancy();
    // Taken out before the erase, because the event must still carry the removed item.
    T removed = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    RaiseCountAndIndexer(true);
    RaiseCollectionChanged(NotifyCollectionChangedEventArgs::Removed({Value(std::move(removed))},
                                                                     static_cast<int>(index)));
  }

  virtual void SetItem(std::size_t index, T item) {
    CheckReentrancy();
    // Puts a copy of the new item in place and keeps the old one, as the event reports both. The
    // count is unchanged, so only "Item[]" is raised.
    T old = std::exchange(items_[index], item);
    RaiseCountAndIndexer(false);
    RaiseCollectionChanged(NotifyCollectionChangedEventArgs::Replaced(
        {Value(std::move(item))}, {Value(std::move(old))}, static_cast<int>(index)));
  }

  // The new index is the item's final position, counted after it was taken out. Moving 0 to 2 in
  // {a, b, c, d} first leaves {b, c, d}, then gives {b, c, a, d}. The largest valid new index
  // equals the size of the shortened list, so the insertion then appends.
  virtual void MoveItem(std::size_t oldIndex, std::size_t newIndex) {
    CheckReentrancy();
    T moved = std::move(items_[oldIndex]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(oldIndex));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(newIndex), moved);
    RaiseCountAndIndexer(false);
    RaiseCollectionChanged(NotifyCollectionChangedEventArgs::Moved(
        {Value(std::move(moved))}, static_cast<int>(newIndex), static_cast<int>(oldIndex)));
  }

  // Raises its events even when the list was already empty. The reset does not carry the items
  // that were dropped.
  virtual void ClearItems() {
    CheckReentrancy();
    items_.clear();
    RaiseCountAndIndexer(true);
    RaiseCollectionChanged(NotifyCollectionChangedEventArgs::Reset());
  }

  void RaisePropertyChanged(const std::string& propertyName) {
    // Locking the weak pointer gives a null sender while no shared_ptr owns the list;
    // shared_from_this would throw there.
    propertyChanged_(weak_from_this().lock(), PropertyChangedEventArgs(propertyName));
  }

  void RaiseCollectionChanged(const NotifyCollectionChangedEventArgs& args) {
    // A count and not a flag, because a sole handler may change the list and so raise a nested
    // event; the inner one ending must not clear the outer one's mark.
    ++blockReentrancy_;
    struct Unblock {
      int& count;
      // Done in a destructor so that a handler that throws does not leave the list blocked.
      ~Unblock() { --count; }
    } unblock{blockReentrancy_};
    collectionChanged_(weak_from_this().lock(), args);
  }

  void CheckReentrancy() const {
    // Must run before the items are touched, so that a refused change leaves the list as it was.
    // With one handler a nested change passes.
    if (blockReentrancy_ > 0 && collectionChanged_.HandlerCount() > 1)
      throw InvalidOperationException(
          "Cannot change ObservableCollection during a CollectionChanged event.");
  }

 private:
  // Returns the index so that the check can stand inside a call; `name` is the parameter the error
  // blames.
  std::size_t CheckIndex(std::size_t index, const char* name) const {
    if (index >= items_.size()) throw ArgumentOutOfRangeException(name);
    return index;
  }

  void RaiseCountAndIndexer(bool countChanged) {
    if (countChanged) RaisePropertyChanged("Count");
    RaisePropertyChanged("Item[]");
  }

  std::vector<T> items_;
  CollectionChangedEvent collectionChanged_;
  PropertyChangedEvent propertyChanged_;
  // How many collection events are being raised right now, nested ones included.
  int blockReentrancy_ = 0;
};

}  // namespace Platform::Runtime
