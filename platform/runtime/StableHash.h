#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/Hex.h"

namespace Platform::Runtime {

// FNV-1a, 64 bits: the same value in every run and build, unlike std::hash, so that a name made
// from it (a socket, a cache entry) is found again by the next process.
class StableHash {
 public:
  static constexpr std::uint64_t Of(std::span<const std::uint8_t> bytes) noexcept {
    std::uint64_t hash = OffsetBasis;
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * Prime;
    return hash;
  }
  static constexpr std::uint64_t Of(std::string_view text) noexcept {
    std::uint64_t hash = OffsetBasis;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * Prime;
    return hash;
  }
  // The hash of `text` as sixteen lower-case hex digits.
  static std::string Text(std::string_view text) {
    std::string out;
    Hex::AppendNumber(out, Of(text), 16);
    return out;
  }

 private:
  static constexpr std::uint64_t OffsetBasis = 14695981039346656037ull;
  static constexpr std::uint64_t Prime = 1099511628211ull;
};

}  // namespace Platform::Runtime
