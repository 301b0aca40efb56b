/*
 * Converts bytes to hexadecimal text and back, using the digit helpers of the header.
 */
#include "platform/runtime/Hex.h"

#include "platform/runtime/Exceptions.h"

namespace Platform::Runtime {

std::string Hex::Encode(std::span<const std::uint8_t> bytes, HexCase letters) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) AppendByte(text, b, letters);
  return text;
}

std::vector<std::uint8_t> Hex::Decode(std::string_view text) {
  // Checked first, so text[i + 1] below stays in range; empty text gives no bytes.
  if (text.size() % 2 != 0) throw FormatException("Hexadecimal text has an odd length.");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = DigitValue(text[i]);
    int low = DigitValue(text[i + 1]);
    if (high < 0 || low < 0) throw FormatException("Hexadecimal text holds a character that is not a digit.");
    // The first digit is the high half: "2F" gives 2 << 4 | 15 = 47.
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return bytes;
}

}  // namespace Platform::Runtime
