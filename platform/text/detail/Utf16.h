#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Platform::Text::detail {

// Big-endian UTF-16, as font name tables store it. A lone surrogate becomes U+FFFD and an odd
// last byte is dropped, so any bytes decode.
std::string Utf16BigEndianToUtf8(std::span<const std::uint8_t> bytes);

void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace Platform::Text::detail
