#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

// Resources by key: texts for explicit keys, types for implicit styles. A lookup searches the
// dictionary's own entries, then its merged dictionaries, the last merged first.
class ResourceDictionary : public Runtime::Object {
 public:
  ResourceDictionary();
  ~ResourceDictionary() override;

  std::size_t Size() const noexcept { return entries_.size() + implicit_.size(); }
  bool HasKey(std::string_view key) const;
  // Adds or replaces.
  void Insert(std::string key, Runtime::Value value);
  bool Remove(std::string_view key);
  // Fails with a key-not-found error for a key that no dictionary here holds.
  Runtime::Value Lookup(std::string_view key) const;
  std::optional<Runtime::Value> TryLookup(std::string_view key) const;

  // Entries keyed by a type: implicit styles.
  void InsertImplicit(const Runtime::Type& type, Runtime::Value value);
  std::optional<Runtime::Value> TryLookupImplicit(const Runtime::Type& type) const;

  std::vector<std::shared_ptr<ResourceDictionary>>& MergedDictionaries() noexcept { return merged_; }
  const std::vector<std::shared_ptr<ResourceDictionary>>& MergedDictionaries() const noexcept { return merged_; }

  // The package address of the file it was read from, when it names one.
  const std::string& Source() const noexcept { return source_; }
  void Source(std::string value) { source_ = std::move(value); }

 private:
  std::unordered_map<std::string, Runtime::Value> entries_;
  std::unordered_map<std::type_index, Runtime::Value> implicit_;
  std::vector<std::shared_ptr<ResourceDictionary>> merged_;
  std::string source_;
};

}  // namespace Platform::UI
