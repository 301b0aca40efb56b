#pragma once

#include <cstdint>

#include "platform/threading/Task.h"

namespace Platform::Threading {

struct LoadMoreItemsResult {
  // How many items the load added.
  std::uint32_t Count = 0;
};

// A list that a view fills page by page: when the view runs short of items and HasMoreItems
// holds, it asks for about `count` more and waits for the load before asking again.
class ISupportIncrementalLoading {
 public:
  virtual ~ISupportIncrementalLoading() = default;
  virtual bool HasMoreItems() const = 0;
  virtual Task<LoadMoreItemsResult> LoadMoreItemsAsync(std::uint32_t count) = 0;
};

}  // namespace Platform::Threading
