#pragma once

#include <string>
#include <string_view>

namespace LocalizeRes::Resources {

// True for the empty text and for a text made only of Unicode white space. Bytes that are not
// valid UTF-8 count as text.
bool IsBlank(std::string_view text) noexcept;

}  // namespace LocalizeRes::Resources
