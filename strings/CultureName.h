#pragma once

#include <string>
#include <string_view>

namespace LocalizeRes::Resources {

// Culture names are lower-cased by ASCII rules only: a user culture's own rules (Turkish "I" to
// dotless "ı") must not change which table a name selects.
std::string LowerCultureName(std::string_view name);

// True for the empty text and for a text made only of Unicode white space. Bytes that are not
// valid UTF-8 count as text.
bool IsBlank(std::string_view text) noexcept;

}  // namespace LocalizeRes::Resources
