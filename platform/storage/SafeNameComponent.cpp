#include "platform/storage/SafeNameComponent.h"

#include "platform/json/Utf8.h"

namespace Platform::Storage {

namespace {

constexpr std::string_view Refused = "\\/:*?\"<>|";

// C0 controls and DEL; C1 controls (U+0080 … U+009F) are the two-byte forms C2 80 … C2 9F.
bool IsControl(std::string_view character) {
  if (character.size() == 1) {
    const auto c = static_cast<unsigned char>(character[0]);
    return c < 0x20 || c == 0x7F;
  }
  return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xC2 &&
         static_cast<unsigned char>(character[1]) < 0xA0;
}

bool IsBlankOrDot(char c) { return c == ' ' || c == '.'; }

void TrimEnd(std::string& text) {
  while (!text.empty() && IsBlankOrDot(text.back())) text.pop_back();
}

}  // namespace

std::string SafeNameComponent(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Json::Utf8SequenceLength(text, i);
    if (length == 0) {
      ++i;
      continue;
    }
    const std::string_view character = text.substr(i, length);
    i += length;
    if (IsControl(character) || (length == 1 && Refused.find(character[0]) != std::string_view::npos)) continue;
    kept += character;
  }
  std::size_t first = 0;
  while (first < kept.size() && IsBlankOrDot(kept[first])) ++first;
  std::string name = kept.substr(first);
  TrimEnd(name);
  if (name.size() > MaxSafeNameBytes) {
    std::size_t end = 0;
    // What is left is valid UTF-8, so whole characters can be counted off from the start.
    while (end < name.size()) {
      const std::size_t length = Json::Utf8SequenceLength(name, end);
      if (end + length > MaxSafeNameBytes) break;
      end += length;
    }
    name.resize(end);
    TrimEnd(name);
  }
  return name;
}

}  // namespace Platform::Storage
