#pragma once

#include <chrono>
#include <memory>

#include "foundation/collection/Reference.h"

namespace Lumiva::IO {

// One entry of a memory cache: its value, held through a Reference.
template <class TKey, class TValue>
class MemoryCacheItem {
 public:
  MemoryCacheItem() = default;
  virtual ~MemoryCacheItem() = default;

  const std::shared_ptr<Collection::Reference<TValue>>& Value() const { return value_; }
  void Value(std::shared_ptr<Collection::Reference<TValue>> value) { value_ = std::move(value); }

 private:
  std::shared_ptr<Collection::Reference<TValue>> value_;
};

// An entry that also records when it was last read.
template <class TKey, class TValue>
class RecentlyUsedMemoryCacheItem : public MemoryCacheItem<TKey, TValue> {
 public:
  // The smallest time until the entry is first read.
  std::chrono::system_clock::time_point LastAccessTime = std::chrono::system_clock::time_point::min();
};

}  // namespace Lumiva::IO
