#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/IObservableMap.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Lumiva::Collection {

// A text-keyed map of objects that tells its listeners of every insertion, replacement and
// removal, after the change, on the changing thread. Entries enumerate in key order.
class ObservableDictionary : public Platform::Runtime::Object,
                             public Platform::Runtime::IObservableMap<std::string, Platform::Runtime::Value> {
 public:
  using Value = Platform::Runtime::Value;
  using Pair = std::pair<std::string, Value>;

  MapChangedEvent& MapChanged() override { return mapChanged_; }

  // A present key fails with an argument error and raises nothing.
  void Add(const std::string& key, Value value);
  void Add(const Pair& pair) { Add(pair.first, pair.second); }
  bool Remove(const std::string& key) override;
  // Only when the key holds an equal value.
  bool Remove(const Pair& pair);
  // The indexer: a missing key fails with KeyNotFoundException.
  Value Get(const std::string& key) const;
  // The indexer's set: always ItemChanged, also for a new key.
  void Set(const std::string& key, Value value);
  // Empties the map, then raises ItemRemoved once per key.
  void Clear() override;

  std::vector<std::string> Keys() const;
  std::vector<Value> Values() const;
  bool ContainsKey(const std::string& key) const { return map_.count(key) != 0; }
  bool TryGetValue(const std::string& key, Value& value) const;
  bool Contains(const Pair& pair) const;
  std::size_t Count() const { return map_.size(); }
  bool IsReadOnly() const { return false; }
  auto begin() const { return map_.begin(); }
  auto end() const { return map_.end(); }
  // Stops at the end of the array; a negative index fails with an out-of-range error.
  void CopyTo(std::span<Pair> array, int arrayIndex) const;

  std::size_t Size() const override { return map_.size(); }
  bool HasKey(const std::string& key) const override { return ContainsKey(key); }
  Value Lookup(const std::string& key) const override { return Get(key); }
  bool Insert(const std::string& key, Value value) override;

 private:
  void InvokeMapChanged(Platform::Runtime::CollectionChange change, const std::string& key);

  std::map<std::string, Value> map_;
  MapChangedEvent mapChanged_;
};

}  // namespace Lumiva::Collection
