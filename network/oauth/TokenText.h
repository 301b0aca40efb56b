#pragma once

#include <cstddef>
#include <string_view>

namespace LumivaPro::Network {

// What a provider's token may be before it is kept: it is written into Authorization headers
// later, so a line break in it would add a header of the provider's choosing.
class TokenText final {
 public:
  TokenText() = delete;

  // Far above any provider's token; a reply holding more is no token.
  static constexpr std::size_t MaxBytes = 16 * 1024;

  // Not empty, at most MaxBytes, and only visible ASCII characters and blanks (RFC 6749's VSCHAR):
  // no control character, no byte of another encoding.
  static bool IsStorable(std::string_view token) noexcept;
};

}  // namespace LumivaPro::Network
