/*
 * Keeps an ordered list of shared definitions and ties each to its grid through the definition's
 * owner_ pointer. Inserting sets that pointer; removing, clearing and destroying the collection
 * reset it, which frees the definition for another grid.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/UIElement.h"

namespace Platform::UI {

// A grid's row or column definitions. A change lays the grid out again.
template <class T>
class DefinitionCollection {
 public:
  explicit DefinitionCollection(UIElement& owner) : owner_(owner) {}
  // Definitions are shared and may outlive the grid; a pointer left behind would make a later
  // property change call into a destroyed element.
  ~DefinitionCollection() {
    for (const auto& item : items_) item->owner_ = nullptr;
  }
  DefinitionCollection(const DefinitionCollection&) = delete;
  DefinitionCollection& operator=(const DefinitionCollection&) = delete;

  std::size_t Size() const noexcept { return items_.size(); }
  bool Empty() const noexcept { return items_.empty(); }
  const std::shared_ptr<T>& GetAt(std::size_t index) const {
    if (index >= items_.size()) throw Runtime::ArgumentOutOfRangeException("index");
    return items_[index];
  }
  // Null fails with an argument-null error, a definition of another grid with an
  // invalid-operation error.
  void Append(std::shared_ptr<T> item) { InsertAt(items_.size(), std::move(item)); }
  // An index equal to the size appends. The checks come before the first change, so a rejected
  // item leaves the list as it was. Inserting the same definition twice fails too, since its owner
  // is already set.
  void InsertAt(std::size_t index, std::shared_ptr<T> item) {
    if (!item) throw Runtime::ArgumentNullException("item");
    if (index > items_.size()) throw Runtime::ArgumentOutOfRangeException("index");
    if (item->owner_) throw Runtime::InvalidOperationException("The definition already belongs to a grid.");
    item->owner_ = &owner_;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    owner_.InvalidateMeasure();
  }
  void RemoveAt(std::size_t index) {
    // GetAt also checks the index, so the erase below gets a valid position.
    GetAt(index)->owner_ = nullptr;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    owner_.InvalidateMeasure();
  }
  void Clear() {
    for (const auto& item : items_) item->owner_ = nullptr;
    items_.clear();
    owner_.InvalidateMeasure();
  }

  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

 private:
  UIElement& owner_;
  std::vector<std::shared_ptr<T>> items_;
};

}  // namespace Platform::UI
