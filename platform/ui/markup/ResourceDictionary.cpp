/*
 * Stores resources in two separate maps, one by text key and one by type, and answers lookups from
 * them. Both lookups try the dictionary's own map first and then recurse into the merged
 * dictionaries, so a nested one is searched with its whole subtree before its neighbour. Changes
 * touch the own maps alone.
 */
#include "platform/ui/markup/ResourceDictionary.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Platform::UI {

ResourceDictionary::ResourceDictionary() = default;
ResourceDictionary::~ResourceDictionary() = default;

bool ResourceDictionary::HasKey(std::string_view key) const { return TryLookup(key).has_value(); }

void ResourceDictionary::Insert(std::string key, Runtime::Value value) {
  entries_.insert_or_assign(std::move(key), std::move(value));
}

// Looks at own entries only: after a successful removal HasKey can still be true, because a merged
// dictionary may hold the same key.
bool ResourceDictionary::Remove(std::string_view key) {
  auto found = entries_.find(std::string(key));
  if (found == entries_.end()) return false;
  entries_.erase(found);
  return true;
}

Runtime::Value ResourceDictionary::Lookup(std::string_view key) const {
  if (auto value = TryLookup(key)) return *value;
  throw Runtime::KeyNotFoundException("The resource '" + std::string(key) + "' was not found.");
}

std::optional<Runtime::Value> ResourceDictionary::TryLookup(std::string_view key) const {
  if (auto found = entries_.find(std::string(key)); found != entries_.end()) return found->second;
  // Backwards, so with A and then B merged, a key in both comes from B. Null entries are skipped.
  for (auto merged = merged_.rbegin(); merged != merged_.rend(); ++merged)
    if (*merged)
      if (auto value = (*merged)->TryLookup(key)) return value;
  return std::nullopt;
}

void ResourceDictionary::InsertImplicit(const Runtime::Type& type, Runtime::Value value) {
  implicit_.insert_or_assign(type.Id(), std::move(value));
}

std::optional<Runtime::Value> ResourceDictionary::TryLookupImplicit(const Runtime::Type& type) const {
  // An empty type matches nothing, and its Id is not asked for.
  if (!type) return std::nullopt;
  if (!implicit_.empty())
    if (auto found = implicit_.find(type.Id()); found != implicit_.end()) return found->second;
  for (auto merged = merged_.rbegin(); merged != merged_.rend(); ++merged)
    if (*merged)
      if (auto value = (*merged)->TryLookupImplicit(type)) return value;
  return std::nullopt;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ResourceDictionary) {}
