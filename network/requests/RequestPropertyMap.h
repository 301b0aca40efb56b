#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace LumivaPro::Network {

// The text-to-text map of a request's path and query parameters. Entries keep the order they
// were added in, and a value replaced through Set keeps its entry's place: the query text
// follows that order.
class RequestPropertyMap {
 public:
  using Entry = std::pair<std::string, std::string>;

  RequestPropertyMap() = default;
  // Fails with an argument error on a repeated key.
  RequestPropertyMap(std::initializer_list<Entry> entries);

  std::size_t Count() const noexcept { return entries_.size(); }
  bool ContainsKey(std::string_view key) const noexcept { return Find(key) != entries_.end(); }
  // The value of `key`; a missing key fails with KeyNotFoundException.
  const std::string& At(std::string_view key) const;
  std::optional<std::string> TryGet(std::string_view key) const;

  // Appends an entry; a key already present fails with an argument error and changes nothing.
  void Add(std::string key, std::string value);
  // Replaces the value in place, or appends a new entry.
  void Set(std::string key, std::string value);
  // False when the key was not there.
  bool Remove(std::string_view key);

  // A copy without the given keys.
  RequestPropertyMap Without(std::initializer_list<std::string_view> keys) const;

  auto begin() const noexcept { return entries_.begin(); }
  auto end() const noexcept { return entries_.end(); }

  friend bool operator==(const RequestPropertyMap&, const RequestPropertyMap&) = default;

 private:
  std::vector<Entry>::const_iterator Find(std::string_view key) const noexcept;

  std::vector<Entry> entries_;
};

}  // namespace LumivaPro::Network
