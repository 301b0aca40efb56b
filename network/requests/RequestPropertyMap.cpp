/*
 * Keeps the parameters in a plain vector, so their order is the order of insertion, and looks keys
 * up by a linear scan that suits small maps. Keys stay unique because Add and Set both search
 * before they append.
 */
#include "network/requests/RequestPropertyMap.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Network {

RequestPropertyMap::RequestPropertyMap(std::initializer_list<Entry> entries) {
  for (const auto& [key, value] : entries) Add(key, value);
}

// Compares keys exactly, so "Limit" and "limit" are two entries.
std::vector<RequestPropertyMap::Entry>::const_iterator RequestPropertyMap::Find(std::string_view key) const noexcept {
  return std::find_if(entries_.begin(), entries_.end(), [key](const Entry& entry) { return entry.first == key; });
}

// The reference points into the vector: adding or removing an entry can invalidate it, so copy the
// value to keep it longer.
const std::string& RequestPropertyMap::At(std::string_view key) const {
  auto found = Find(key);
  if (found == entries_.end()) {
    throw Platform::Runtime::KeyNotFoundException("The given key '" + std::string(key) +
                                                  "' was not present in the request properties.");
  }
  return found->second;
}

std::optional<std::string> RequestPropertyMap::TryGet(std::string_view key) const {
  auto found = Find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void RequestPropertyMap::Add(std::string key, std::string value) {
  if (ContainsKey(key)) {
    throw Platform::Runtime::ArgumentException("An item with the same key has already been added. Key: " + key, "key");
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

void RequestPropertyMap::Set(std::string key, std::string value) {
  // Repeats the search because Find returns a const iterator, through which the value can't be
  // replaced.
  auto found = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& entry) { return entry.first == key; });
  if (found != entries_.end()) found->second = std::move(value);
  else entries_.emplace_back(std::move(key), std::move(value));
}

bool RequestPropertyMap::Remove(std::string_view key) {
  auto found = Find(key);
  if (found == entries_.end()) return false;
  // Later entries move up one place, so the remaining order is unchanged.
  entries_.erase(found);
  return true;
}

RequestPropertyMap RequestPropertyMap::Without(std::initializer_list<std::string_view> keys) const {
  RequestPropertyMap copy;
  for (const auto& entry : entries_) {
    // Appends without Add's duplicate check, as the source's keys are already unique. Keys not
    // found in the map are ignored.
    if (std::find(keys.begin(), keys.end(), entry.first) == keys.end()) copy.entries_.push_back(entry);
  }
  return copy;
}

}  // namespace LumivaPro::Network
