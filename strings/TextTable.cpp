/*
 * Looks texts up by key number, turning names into keys first.
 */
#include "strings/TextTable.h"

namespace LocalizeRes::Resources {

std::optional<std::string_view> TextTable::Find(TextKey key) const noexcept {
  if (texts_ == nullptr) return std::nullopt;
  const char* text = texts_[static_cast<std::size_t>(key)];
  // A null entry means untranslated and lets callers fall back; an empty string would count as
  // found.
  if (text == nullptr) return std::nullopt;
  return std::string_view(text);
}

std::optional<std::string_view> TextTable::Find(std::string_view key) const noexcept {
  const auto id = TextKeyFromName(key);
  if (!id) return std::nullopt;
  return Find(*id);
}

}  // namespace LocalizeRes::Resources
