#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Platform::Security {

// Keyed message authentication (RFC 2104) with SHA-256.
class Hmac {
 public:
  static std::vector<std::uint8_t> ComputeSha256(std::span<const std::uint8_t> key,
                                                 std::span<const std::uint8_t> message);
  // Key and message as their UTF-8 bytes.
  static std::vector<std::uint8_t> ComputeSha256(std::string_view key, std::string_view message);
};

}  // namespace Platform::Security
