/*
 * Carries what the expandable list tells its listeners: the clicked item, or the items that left
 * and entered the selection. Both argument types take their data by value, move it into place and
 * expose it read-only by reference, so a listener that keeps an item past the life of the
 * arguments must copy it.
 */
#pragma once

#include <utility>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Value.h"

namespace LumivaPro::Models::EventArgsModel {

class ExpandableListViewItemClickEventArgs : public Platform::Runtime::EventArgs {
 public:
  explicit ExpandableListViewItemClickEventArgs(Platform::Runtime::Value clickedItem)
      : clickedItem_(std::move(clickedItem)) {}
  const Platform::Runtime::Value& ClickedItem() const noexcept { return clickedItem_; }

 private:
  Platform::Runtime::Value clickedItem_;
};

class ExpandableListViewSelectionChangedEventArgs {
 public:
  // Removed items come first; both lists have the same type, so swapped arguments would still
  // compile.
  ExpandableListViewSelectionChangedEventArgs(std::vector<Platform::Runtime::Value> removedItems,
                                              std::vector<Platform::Runtime::Value> addedItems)
      : removedItems_(std::move(removedItems)), addedItems_(std::move(addedItems)) {}
  const std::vector<Platform::Runtime::Value>& AddedItems() const noexcept { return addedItems_; }
  const std::vector<Platform::Runtime::Value>& RemovedItems() const noexcept { return removedItems_; }

 private:
  std::vector<Platform::Runtime::Value> removedItems_;
  std::vector<Platform::Runtime::Value> addedItems_;
};

}  // namespace LumivaPro::Models::EventArgsModel
