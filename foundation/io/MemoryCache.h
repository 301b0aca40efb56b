#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "foundation/io/ICache.h"
#include "foundation/io/MemoryCacheItem.h"
#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace Lumiva::IO {

// Keeps values in memory without owning them: each value is held weakly, so it stays cached
// exactly as long as something else still uses it. There is no limit and no expiry.
//
// A gone value is never returned and never listed, as if every call began with Cleanup; but a
// call does not walk the table. A lookup drops the gone entry it meets, and an insertion sweeps
// the whole table once it has grown by half since the last sweep, so the dead entries kept in
// between stay a fraction of the live ones and a hit costs one hash lookup.
//
// Calls may come from any thread: one re-entrant lock serialises them (a value released by the
// cache may run a destructor that calls back). The asynchronous forms run at once on the calling
// thread. Create caches with std::make_shared.
template <class TKey, class TValue, class TItem>
class MemoryCache : public Platform::Runtime::Object, public ICache<TKey, std::shared_ptr<TValue>> {
  static_assert(std::is_base_of_v<MemoryCacheItem<TKey, TValue>, TItem>, "an item derives from MemoryCacheItem");

 public:
  using Key = std::optional<TKey>;
  using ValuePtr = std::shared_ptr<TValue>;
  template <class T>
  using Task = Platform::Threading::Task<T>;
  using CancellationToken = Platform::Threading::CancellationToken;

  // Stores `value` weakly under `key`, replacing an earlier value. A null key stores nothing, and
  // so does a key whose entry lost its value after the cleanup (the next call drops it).
  virtual void SetObject(const Key& key, ValuePtr value) {
    auto lock = Lock();
    BeforeCall();
    if (IsNoKey(key)) return;
    // A gone entry counts as absent, as a cleanup before the call would have made it: the new
    // value gets a fresh item.
    auto found = itemTable_.find(*key);
    if (found != itemTable_.end() && !IsAlive(*found->second)) {
      itemTable_.erase(found);
      found = itemTable_.end();
    }
    if (found == itemTable_.end()) {
      if (itemTable_.size() >= sweepAt_) Sweep();
      found = itemTable_.emplace(*key, std::make_shared<TItem>()).first;
    }
    found->second->Value(Collection::Reference<TValue>::FromObject(std::move(value)));
  }

  // The keys whose values are alive now (a copy).
  virtual std::vector<TKey> AllKeys() {
    auto lock = Lock();
    BeforeCall();
    Sweep();
    std::vector<TKey> keys;
    keys.reserve(itemTable_.size());
    for (const auto& [key, item] : itemTable_) keys.push_back(key);
    return keys;
  }

  // The value of `key`, or null. A null key fails with an argument-null error.
  virtual ValuePtr GetObject(const Key& key) {
    auto lock = Lock();
    BeforeCall();
    TItem* item = FindLive(key);
    return item ? Collection::Reference<TValue>::ToObject(item->Value()) : nullptr;
  }

  // Drops the entries whose value has gone.
  virtual void Cleanup() {
    auto lock = Lock();
    Sweep();
  }

  Task<ValuePtr> GetObjectAsync(const Key& key, CancellationToken) override {
    return Operation::TaskExtension::ExecuteAndGetTask<ValuePtr>([this, &key] { return GetObject(key); });
  }
  Task<void> SetObjectAsync(const Key& key, ValuePtr value, CancellationToken) override {
    return Operation::TaskExtension::ExecuteAndGetTask([this, &key, &value] { SetObject(key, std::move(value)); });
  }
  Task<std::vector<TKey>> AllKeysAsync() override {
    return Operation::TaskExtension::ExecuteAndGetTask<std::vector<TKey>>([this] { return AllKeys(); });
  }

 protected:
  MemoryCache() = default;

  using Table = std::unordered_map<TKey, std::shared_ptr<TItem>>;
  // Only under Lock().
  Table& ItemTable() { return itemTable_; }
  std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(mutex_); }

  static bool IsAlive(const TItem& item) { return item.Value() && item.Value()->IsAlive(); }

  // Runs first in every call, under Lock(). Nothing by default: gone entries are dropped as the
  // calls meet them.
  virtual void BeforeCall() {}

  // The item of `key` while its value is alive, else null; a gone entry met here is dropped.
  // Under Lock(). A null key fails with an argument-null error.
  TItem* FindLive(const Key& key) {
    if (!key) throw Platform::Runtime::ArgumentNullException("key");
    auto found = itemTable_.find(*key);
    if (found == itemTable_.end()) return nullptr;
    if (!IsAlive(*found->second)) {
      itemTable_.erase(found);
      return nullptr;
    }
    return found->second.get();
  }

 private:
  // Half again the live entries, and never below a handful so that a small table is not swept
  // at every insertion.
  void Sweep() {
    std::erase_if(itemTable_, [](const auto& entry) { return !IsAlive(*entry.second); });
    sweepAt_ = std::max<std::size_t>(16, itemTable_.size() + itemTable_.size() / 2);
  }

  // A missing key, or a key of a value type equal to its default.
  static bool IsNoKey(const Key& key) {
    if (!key) return true;
    if constexpr (std::is_arithmetic_v<TKey> || std::is_enum_v<TKey>) return *key == TKey{};
    return false;
  }

  mutable std::recursive_mutex mutex_;
  Table itemTable_;
  std::size_t sweepAt_ = 16;
};

}  // namespace Lumiva::IO
