#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Globalization {

// True for characters with the Unicode White_Space property.
bool IsWhiteSpace(char32_t c);
// True for null, empty, or only white space (the text is read as UTF-8; a bad byte is not space).
bool IsNullOrWhiteSpace(const std::optional<std::string>& text);
bool IsNullOrWhiteSpace(std::string_view text);

}  // namespace Platform::Globalization
