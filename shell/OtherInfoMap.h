#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "platform/runtime/Value.h"

namespace AppModel {

// Loose values under text keys that subsystems leave for each other on the shell model (the
// signed-in user's id under "user_Id"). Any thread.
class OtherInfoMap {
 public:
  // Fails with KeyNotFoundException for an absent key.
  Platform::Runtime::Value Get(const std::string& key) const;
  void Set(const std::string& key, Platform::Runtime::Value value);
  // Null in `value` when absent.
  bool TryGetValue(const std::string& key, Platform::Runtime::Value& value) const;
  bool ContainsKey(const std::string& key) const;
  bool Remove(const std::string& key);
  std::size_t Count() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Platform::Runtime::Value> values_;
};

}  // namespace AppModel
