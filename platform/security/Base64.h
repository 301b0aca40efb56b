#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Security {

// Base64 and base64url (RFC 4648 sections 4 and 5). Decoding is strict about the alphabet, the
// length and the place of padding, and fails with a format error; white space is not skipped.
class Base64 {
 public:
  enum class Padding { With, Without };

  static std::string Encode(std::span<const std::uint8_t> bytes);
  static std::string Encode(std::string_view text);
  // Padding is required: a length that is not a multiple of four is refused.
  static std::vector<std::uint8_t> Decode(std::string_view text);

  // "-" and "_" in place of "+" and "/"; PKCE (RFC 7636) and JWTs use it without padding.
  static std::string EncodeUrl(std::span<const std::uint8_t> bytes, Padding padding = Padding::Without);
  // Accepts the text with or without its padding.
  static std::vector<std::uint8_t> DecodeUrl(std::string_view text);
};

}  // namespace Platform::Security
