/*
 * Decodes big-endian UTF-16 to UTF-8 one unit at a time, joining surrogate pairs into one code
 * point before it is encoded and appended.
 */
#include "platform/text/detail/Utf16.h"

namespace Platform::Text::detail {

// The first byte's high bits tell the sequence length and each later byte carries six bits: U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf16BigEndianToUtf8(std::span<const std::uint8_t> bytes) {
  constexpr char32_t Replacement = 0xFFFD;
  std::string out;
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> char32_t { return char32_t(bytes[2 * i]) << 8 | bytes[2 * i + 1]; };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra ++i skips its second
    // unit.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, Replacement);
    } else if (u != 0) {
      // Zero units add nothing, so the result holds no NUL.
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace Platform::Text::detail
