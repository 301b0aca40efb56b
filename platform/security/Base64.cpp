/*
 * Turns bytes into Base64 text and back, in the standard or the URL alphabet. The encoders share
 * EncodeWith and differ only in alphabet and padding. The decoders share DecodeWith, which takes a
 * reverse table built from the same alphabet and a rule on padding; malformed text ends in a
 * FormatException, not in partial output.
 */
#include "platform/security/Base64.h"

#include <array>

#include "platform/runtime/Exceptions.h"

namespace Platform::Security {

namespace {
constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string EncodeWith(std::span<const std::uint8_t> bytes, const char* alphabet, Base64::Padding padding) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, exact with padding and
  // an upper bound without.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    text.push_back(alphabet[group >> 18 & 63]);
    text.push_back(alphabet[group >> 12 & 63]);
    text.push_back(alphabet[group >> 6 & 63]);
    text.push_back(alphabet[group & 63]);
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left gives two digits and two pads, two bytes give three digits and one pad; the
    // missing bytes count as zero bits.
    std::uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    text.push_back(alphabet[group >> 18 & 63]);
    text.push_back(alphabet[group >> 12 & 63]);
    if (rest == 2) text.push_back(alphabet[group >> 6 & 63]);
    if (padding == Base64::Padding::With) text.append(3 - rest, '=');
  }
  return text;
}

std::array<std::int8_t, 256> ReverseOf(const char* alphabet) {
  std::array<std::int8_t, 256> table;
  table.fill(-1);
  // The cast keeps the index within 0 to 255 where char is signed.
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}

[[noreturn]] void Refuse(const char* why) {
  throw Runtime::FormatException(std::string("The text is not valid Base64: ") + why + ".");
}

// Whether a text must come padded to a multiple of four characters.
enum class PaddingRule { Required, Optional };

std::vector<std::uint8_t> DecodeWith(std::string_view text, const std::array<std::int8_t, 256>& table,
                                     PaddingRule rule) {
  // Counts at most two pads; a third stays among the digits, where the table lookup refuses it.
  std::size_t padding = 0;
  while (padding < text.size() && padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 0 || rule == PaddingRule::Required) {
    if (text.size() % 4 != 0) Refuse("its length is not a multiple of four");
  }
  std::string_view digits = text.substr(0, text.size() - padding);
  // A lone last digit carries six bits, too few for a byte.
  if (digits.size() % 4 == 1) Refuse("its length is impossible");

  std::vector<std::uint8_t> bytes;
  bytes.reserve(digits.size() * 3 / 4);
  std::uint32_t group = 0;
  int bits = 0;
  for (char c : digits) {
    int value = table[static_cast<unsigned char>(c)];
    if (value < 0) Refuse(c == '=' ? "padding stands before the end" : "it holds a character outside its alphabet");
    // Older bits may stay in group, as the narrowing below keeps only the newest eight. For "TW",
    // 19 << 6 | 22 is 1238 with 12 bits; shifted right by 4 it gives 77, the byte "M".
    group = group << 6 | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  return bytes;
}
}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) { return EncodeWith(bytes, kStandard, Padding::With); }

std::string Base64::Encode(std::string_view text) {
  return Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) {
  static const auto table = ReverseOf(kStandard);
  return DecodeWith(text, table, PaddingRule::Required);
}

std::string Base64::EncodeUrl(std::span<const std::uint8_t> bytes, Padding padding) {
  return EncodeWith(bytes, kUrl, padding);
}

std::vector<std::uint8_t> Base64::DecodeUrl(std::string_view text) {
  static const auto table = ReverseOf(kUrl);
  return DecodeWith(text, table, PaddingRule::Optional);
}

}  // namespace Platform::Security
