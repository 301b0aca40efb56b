/*
 * Converts between keys and their names by position, relying on the enum and the sorted name array
 * having the same order.
 */
#include "strings/TextKey.h"

#include "strings/TextData.h"

#include <algorithm>
#include <iterator>

namespace LocalizeRes::Resources {

std::string_view NameOf(TextKey key) noexcept {
  return TextData::kKeyNames[static_cast<std::size_t>(key)];
}

std::optional<TextKey> TextKeyFromName(std::string_view name) noexcept {
  const auto* begin = std::begin(TextData::kKeyNames);
  const auto* end = std::end(TextData::kKeyNames);
  const auto* found = std::lower_bound(
      begin, end, name, [](const char* entry, std::string_view wanted) { return entry < wanted; });
  // The search yields the first name not less than the wanted one, so equality must still be
  // checked.
  if (found == end || *found != name) return std::nullopt;
  return static_cast<TextKey>(found - begin);
}

}  // namespace LocalizeRes::Resources
