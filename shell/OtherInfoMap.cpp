/*
 * Keeps a keyed map behind one mutex that each method holds for its whole body, so single calls
 * are atomic but a sequence of calls is not.
 */
#include "shell/OtherInfoMap.h"

#include "platform/runtime/Exceptions.h"

namespace AppModel {

using Platform::Runtime::Value;

Value OtherInfoMap::Get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end())
    throw Platform::Runtime::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
  // The copy is made before the lock is released, so a later Set cannot change what the caller
  // holds.
  return found->second;
}

void OtherInfoMap::Set(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
}

bool OtherInfoMap::TryGetValue(const std::string& key, Value& value) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  // An absent key also overwrites what the caller had in `value`.
  value = found == values_.end() ? Value() : found->second;
  return found != values_.end();
}

bool OtherInfoMap::ContainsKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

bool OtherInfoMap::Remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  return values_.erase(key) != 0;
}

std::size_t OtherInfoMap::Count() const {
  std::lock_guard lock(mutex_);
  return values_.size();
}

}  // namespace AppModel
