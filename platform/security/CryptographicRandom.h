#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Platform::Security {

// Bytes from the operating system's cryptographic random source, for secrets, nonces and PKCE
// values; never a seeded generator.
class CryptographicRandom {
 public:
  static void Fill(std::span<std::uint8_t> buffer);
  static std::vector<std::uint8_t> Generate(std::size_t count);
};

}  // namespace Platform::Security
