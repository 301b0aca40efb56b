#pragma once

#include <string>
#include <string_view>

namespace Platform::Storage {

// Reduces a text from outside input (a font family, a package id) to one file-name component
// that names a file inside its folder and nowhere else: the characters "\ / : * ? " < > |",
// control characters and invalid UTF-8 go, leading and trailing blanks and dots go, and the rest
// is cut to at most MaxSafeNameBytes bytes on a character boundary. The result may be empty,
// which the caller refuses.
inline constexpr std::size_t MaxSafeNameBytes = 200;
std::string SafeNameComponent(std::string_view text);

}  // namespace Platform::Storage
