#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Security {

// Hexadecimal text of bytes, two lower-case digits per byte, as digests are shown and compared.
class Hex {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  // Accepts either letter case; an odd length or a non-hex character is a format error.
  static std::vector<std::uint8_t> Decode(std::string_view text);
};

}  // namespace Platform::Security
