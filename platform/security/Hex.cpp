/*
 * Converts bytes to hexadecimal text and back; decoding checks the length first, then each pair of
 * digits, and throws at the first bad pair.
 */
#include "platform/security/Hex.h"

#include "platform/runtime/Exceptions.h"

namespace Platform::Security {

namespace {
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // No digit has a negative value, so Decode can test for this.
  return -1;
}
}  // namespace

std::string Hex::Encode(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // High half first: 0x3f gives '3', then 'f'.
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0f]);
  }
  return text;
}

std::vector<std::uint8_t> Hex::Decode(std::string_view text) {
  if (text.size() % 2 != 0) throw Runtime::FormatException("Hexadecimal text has an odd length.");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = DigitValue(text[i]);
    int low = DigitValue(text[i + 1]);
    if (high < 0 || low < 0) throw Runtime::FormatException("Hexadecimal text holds a character that is not a digit.");
    // For "a7" this is 10 << 4 | 7, which is 167.
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return bytes;
}

}  // namespace Platform::Security
