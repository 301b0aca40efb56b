#pragma once

#include "strings/TextKey.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace LocalizeRes::Resources {

// One culture's texts: a read-only map from catalogue key to text, built into the program.
// A key the culture does not translate has no entry.
class TextTable {
 public:
  // `texts` holds one entry per TextKey, null where the table lacks the key; `count` is the
  // number of entries that are not null. A null `texts` is the empty table.
  constexpr TextTable(const char* const* texts, std::size_t count) noexcept
      : texts_(texts), count_(count) {}
  TextTable(const TextTable&) = delete;
  TextTable& operator=(const TextTable&) = delete;

  std::size_t Count() const noexcept { return count_; }
  std::optional<std::string_view> Find(TextKey key) const noexcept;
  // Exact, case-sensitive match of the key name.
  std::optional<std::string_view> Find(std::string_view key) const noexcept;
  bool ContainsKey(std::string_view key) const noexcept { return Find(key).has_value(); }

 private:
  const char* const* texts_;
  std::size_t count_;
};

}  // namespace LocalizeRes::Resources
