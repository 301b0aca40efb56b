/*
 * Wraps an ordered map so that changes to it are announced to listeners. Each mutating path alters
 * the map first and raises the event afterwards, so a handler that looks at the dictionary finds
 * the new state. Insert goes through Set and the pair form of Remove through the key form, which
 * keeps one event per change. Nothing here locks.
 */
#include "foundation/collection/ObservableDictionary.h"

#include "platform/runtime/Exceptions.h"

namespace Lumiva::Collection {

using Platform::Runtime::CollectionChange;

namespace {

class ChangedEventArgs final : public Platform::Runtime::IMapChangedEventArgs<std::string> {
 public:
  ChangedEventArgs(Platform::Runtime::CollectionChange change, std::string key) : change_(change), key_(std::move(key)) {}
  // The type is spelled out in full because this method's name hides it inside the class.
  Platform::Runtime::CollectionChange CollectionChange() const override { return change_; }
  const std::string& Key() const override { return key_; }

 private:
  Platform::Runtime::CollectionChange change_;
  std::string key_;
};

}  // namespace

void ObservableDictionary::InvokeMapChanged(CollectionChange change, const std::string& key) {
  // Spares the lock and the copy of the key when nobody listens.
  if (!mapChanged_.HasHandlers()) return;
  // The sender is null when no shared pointer owns the dictionary; locking the weak pointer avoids
  // the exception that shared_from_this would throw.
  mapChanged_(weak_from_this().lock(), ChangedEventArgs(change, key));
}

void ObservableDictionary::Add(const std::string& key, Value value) {
  // A present key keeps its old value, and the throw comes before the event.
  if (!map_.emplace(key, std::move(value)).second)
    throw Platform::Runtime::ArgumentException("An item with the same key has already been added. Key: " + key);
  InvokeMapChanged(CollectionChange::ItemInserted, key);
}

bool ObservableDictionary::Remove(const std::string& key) {
  if (map_.erase(key) == 0) return false;
  InvokeMapChanged(CollectionChange::ItemRemoved, key);
  return true;
}

bool ObservableDictionary::Remove(const Pair& pair) {
  if (!Contains(pair)) return false;
  return Remove(pair.first);
}

ObservableDictionary::Value ObservableDictionary::Get(const std::string& key) const {
  auto found = map_.find(key);
  if (found == map_.end())
    throw Platform::Runtime::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
  return found->second;
}

void ObservableDictionary::Set(const std::string& key, Value value) {
  map_[key] = std::move(value);
  InvokeMapChanged(CollectionChange::ItemChanged, key);
}

bool ObservableDictionary::Insert(const std::string& key, Value value) {
  // Must be asked before Set, after which the key is present in either case.
  bool replaced = ContainsKey(key);
  Set(key, std::move(value));
  return replaced;
}

void ObservableDictionary::Clear() {
  // The keys are copied before the map is emptied, since the events need them afterwards. With
  // keys "a" and "b", the handler told of "a" already sees an empty map, and may add entries
  // without disturbing this loop.
  auto keys = Keys();
  map_.clear();
  for (const auto& key : keys) InvokeMapChanged(CollectionChange::ItemRemoved, key);
}

std::vector<std::string> ObservableDictionary::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(map_.size());
  for (const auto& entry : map_) keys.push_back(entry.first);
  return keys;
}

std::vector<ObservableDictionary::Value> ObservableDictionary::Values() const {
  std::vector<Value> values;
  values.reserve(map_.size());
  for (const auto& entry : map_) values.push_back(entry.second);
  return values;
}

bool ObservableDictionary::TryGetValue(const std::string& key, Value& value) const {
  auto found = map_.find(key);
  // The caller's value is left untouched on a miss.
  if (found == map_.end()) return false;
  value = found->second;
  return true;
}

bool ObservableDictionary::Contains(const Pair& pair) const {
  auto found = map_.find(pair.first);
  return found != map_.end() && found->second == pair.second;
}

void ObservableDictionary::CopyTo(std::span<Pair> array, int arrayIndex) const {
  // Checked before the cast, which would turn -1 into a huge index and silently copy nothing.
  if (arrayIndex < 0) throw Platform::Runtime::ArgumentOutOfRangeException("arrayIndex");
  auto index = static_cast<std::size_t>(arrayIndex);
  for (const auto& entry : map_) {
    // With five entries, an array of four and index 2, the first two entries by key are copied and
    // the rest left out.
    if (index >= array.size()) break;
    array[index++] = entry;
  }
}

}  // namespace Lumiva::Collection
