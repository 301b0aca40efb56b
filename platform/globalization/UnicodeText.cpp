/*
 * Tests single characters and UTF-8 text for white space with ICU, stopping at the first character
 * that is not space.
 */
#include "platform/globalization/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Platform::Globalization {

bool IsWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool IsNullOrWhiteSpace(const std::optional<std::string>& text) {
  // The explicit view selects the other overload, which does the scan.
  return !text || IsNullOrWhiteSpace(std::string_view(*text));
}

bool IsNullOrWhiteSpace(std::string_view text) {
  int32_t offset = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (offset < length) {
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, length, c);
    // U8_NEXT sets c negative for an ill-formed sequence, so that is tested before the property
    // lookup.
    if (c < 0 || !u_isUWhiteSpace(c)) return false;
  }
  return true;
}

}  // namespace Platform::Globalization
