/*
 * Holds shared drawing parts for one owning object and keeps the owner's links to them in step
 * with the list. Insertion links a part before storing it, removal unlinks it before dropping it,
 * and both then ask the owner to draw again. Null entries are stored but not linked.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

// The parts an object draws with, kept in order (a gradient's stops, a group's geometries).
// Adding or removing one, or a change to what one draws, changes what the owner draws.
template <class T>
class DrawingCollection {
 public:
  using value_type = std::shared_ptr<T>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  explicit DrawingCollection(DependencyObject& owner) : owner_(owner) {}
  DrawingCollection(const DrawingCollection&) = delete;
  DrawingCollection& operator=(const DrawingCollection&) = delete;
  // The parts are shared and may live on, so the owner's links to them are cut here; no redraw is
  // requested.
  ~DrawingCollection() {
    for (const auto& item : items_)
      if (item) owner_.UnlinkDrawingSource(*item);
  }

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  const value_type& operator[](std::size_t index) const { return items_[index]; }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }

  void push_back(value_type item) { insert(items_.end(), std::move(item)); }
  // A part inserted twice is linked twice, and each removal undoes one link.
  const_iterator insert(const_iterator at, value_type item) {
    if (item) owner_.LinkDrawingSource(*item);
    auto placed = items_.insert(at, std::move(item));
    owner_.InvalidateDrawing();
    return placed;
  }
  // The iterator must point at an entry; end() cannot be passed because it is dereferenced.
  const_iterator erase(const_iterator at) {
    if (*at) owner_.UnlinkDrawingSource(**at);
    auto next = items_.erase(at);
    owner_.InvalidateDrawing();
    return next;
  }
  void clear() {
    if (items_.empty()) return;
    for (const auto& item : items_)
      if (item) owner_.UnlinkDrawingSource(*item);
    items_.clear();
    owner_.InvalidateDrawing();
  }

 private:
  // Held by reference, so the owner must outlive the collection.
  DependencyObject& owner_;
  std::vector<value_type> items_;
};

}  // namespace Platform::UI
