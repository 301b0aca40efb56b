#pragma once

#include <cstddef>
#include <string_view>

namespace Platform::Json {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

}  // namespace Platform::Json
