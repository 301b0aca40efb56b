#include "strings/CultureName.h"

#include <cstdint>


namespace LocalizeRes::Resources {

namespace {

// The Unicode White_Space code points: Zs, Zl, Zp and the C0/C1 spacing controls.
bool IsWhiteSpace(char32_t c) noexcept {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Decodes one code point at `i` and advances past it; 0xFFFFFFFF for a malformed sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& i) noexcept {
  constexpr char32_t kBad = 0xFFFFFFFF;
  const auto lead = static_cast<std::uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  const int length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (length < 0 || lead > 0xF4) return kBad;
  char32_t c = lead & (0x3F >> length);
  for (int extra = length; extra > 0; --extra) {
    if (i >= text.size()) return kBad;
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return kBad;
    c = (c << 6) | (next & 0x3F);
    ++i;
  }
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  return c < kShortest[length] ? kBad : c;  // an overlong form is no character
}

}  // namespace

bool IsBlank(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size();) {
    if (!IsWhiteSpace(NextCodePoint(text, i))) return false;
  }
  return true;
}

}  // namespace LocalizeRes::Resources
