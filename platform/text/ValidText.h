#pragma once

#include <string>
#include <string_view>

namespace Platform::Text {

// Text a layout accepts, made from outside text: each invalid UTF-8 sequence and each NUL
// becomes U+FFFD.
std::string ValidText(std::string_view text);

}  // namespace Platform::Text
