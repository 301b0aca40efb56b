#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/io/MemoryCache.h"
#include "platform/threading/Clock.h"

namespace Lumiva::IO {

// A memory cache that records when each entry was last read, on the process clock. With a
// positive MaxStrongObjectsCount it also keeps that many of the most recently read values alive
// itself; at 0 (the default) it holds nothing strongly.
template <class TKey, class TValue>
class RecentlyUsedMemoryCache
    : public MemoryCache<TKey, TValue, RecentlyUsedMemoryCacheItem<TKey, TValue>> {
  using Base = MemoryCache<TKey, TValue, RecentlyUsedMemoryCacheItem<TKey, TValue>>;

 public:
  using Item = RecentlyUsedMemoryCacheItem<TKey, TValue>;
  using typename Base::Key;
  using typename Base::ValuePtr;

  // Orders entries by their last read, earliest first.
  struct RecentComparer {
    static int Compare(const Item& x, const Item& y) {
      if (x.LastAccessTime < y.LastAccessTime) return -1;
      return y.LastAccessTime < x.LastAccessTime ? 1 : 0;
    }
    bool operator()(const Item& x, const Item& y) const { return Compare(x, y) < 0; }
  };

  RecentlyUsedMemoryCache() = default;

  std::int32_t MaxStrongObjectsCount() const { return maxStrongObjectsCount_; }
  void MaxStrongObjectsCount(std::int32_t value) { maxStrongObjectsCount_ = value; }

  // A hit records the time; a miss and a store do not.
  ValuePtr GetObject(const Key& key) override {
    auto lock = this->Lock();
    this->BeforeCall();
    Item* item = this->FindLive(key);
    if (!item) return nullptr;
    auto value = Lumiva::Collection::Reference<TValue>::ToObject(item->Value());
    if (value) item->LastAccessTime = Platform::Threading::Clock::Current()->UtcNow();
    return value;
  }

  void Cleanup() override {
    auto lock = this->Lock();
    const std::int32_t limit = maxStrongObjectsCount_;
    if (limit > 0 && !this->ItemTable().empty()) KeepRecentStrong(static_cast<std::size_t>(limit));
    Base::Cleanup();
  }

 protected:
  // Which values are held strongly depends on every entry's last read, so with a positive limit
  // each call ranks the whole table again.
  void BeforeCall() override {
    if (maxStrongObjectsCount_ > 0) Cleanup();
  }

 private:
  // The `limit` most recently read entries hold their values strongly, the others weakly.
  void KeepRecentStrong(std::size_t limit) {
    std::vector<Item*> items;
    items.reserve(this->ItemTable().size());
    for (const auto& [key, item] : this->ItemTable()) items.push_back(item.get());
    if (items.size() < limit) {
      for (auto* item : items) SetStrong(*item, true);
      return;
    }
    std::stable_sort(items.begin(), items.end(), [](const Item* x, const Item* y) { return RecentComparer()(*x, *y); });
    const std::size_t weakCount = items.size() - limit;
    for (std::size_t i = 0; i < items.size(); ++i) SetStrong(*items[i], i >= weakCount);
  }

  static void SetStrong(Item& item, bool strong) {
    if (item.Value()) item.Value()->Strong(strong);
  }

  std::atomic<std::int32_t> maxStrongObjectsCount_{0};
};

}  // namespace Lumiva::IO
