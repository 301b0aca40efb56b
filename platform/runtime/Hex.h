#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Runtime {

enum class HexCase { Lower, Upper };

// Hexadecimal digits of bytes: digests, escapes in JSON and URIs, colour and id texts. Independent
// of the process locale.
class Hex {
 public:
  // Two digits per byte, lower-case unless asked otherwise.
  static void AppendByte(std::string& out, std::uint8_t byte, HexCase letters = HexCase::Lower) {
    AppendNumber(out, byte, 2, letters);
  }
  // The low `digitCount` digits of `value`, most significant first, zeros in front.
  static void AppendNumber(std::string& out, std::uint64_t value, int digitCount, HexCase letters = HexCase::Lower) {
    const char* digits = letters == HexCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    for (int shift = (digitCount - 1) * 4; shift >= 0; shift -= 4) out.push_back(digits[(value >> shift) & 0x0f]);
  }
  static std::string Encode(std::span<const std::uint8_t> bytes, HexCase letters = HexCase::Lower);
  // Accepts either letter case; an odd length or a non-hex character is a format error.
  static std::vector<std::uint8_t> Decode(std::string_view text);
  // 0 to 15 for a digit of either case, -1 for any other character.
  static constexpr int DigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

}  // namespace Platform::Runtime
