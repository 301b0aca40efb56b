#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/Hex.h"
#include "platform/runtime/StableHash.h"

namespace Platform::Graphics {

// The fixed 128-bit identifier an effect kind is registered and created by, written in the usual
// 8-4-4-4-12 hexadecimal form, with or without braces.
class EffectId {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  constexpr EffectId() = default;
  // Compile-time for literals; a malformed text fails to compile there and throws otherwise.
  constexpr explicit EffectId(std::string_view text) : bytes_(Parse(text)) {}

  const Bytes& ToBytes() const { return bytes_; }
  // Upper-case, in braces.
  std::string ToString() const;

  friend constexpr bool operator==(const EffectId&, const EffectId&) = default;
  friend constexpr auto operator<=>(const EffectId&, const EffectId&) = default;

 private:
  // Throws InvalidArgument; never called while compiling, where a malformed text is an error.
  [[noreturn]] static void Malformed(std::string_view text);

  static constexpr Bytes Parse(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
      Malformed(text);
    }
    Bytes bytes{};
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) continue;
      const int high = Runtime::Hex::DigitValue(text[i]), low = Runtime::Hex::DigitValue(text[i + 1]);
      if (high < 0 || low < 0) Malformed(text);
      bytes[out++] = static_cast<std::uint8_t>(high * 16 + low);
      ++i;
    }
    return bytes;
  }

  Bytes bytes_{};
};

}  // namespace Platform::Graphics

template <>
struct std::hash<Platform::Graphics::EffectId> {
  std::size_t operator()(const Platform::Graphics::EffectId& id) const noexcept {
    return static_cast<std::size_t>(Platform::Runtime::StableHash::Of(id.ToBytes()));
  }
};
