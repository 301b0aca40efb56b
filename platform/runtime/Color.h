#pragma once

#include <cstdint>
#include <string>

namespace Platform::Runtime {

// A colour of four 8-bit channels with straight (not premultiplied) alpha.
struct Color {
  std::uint8_t A = 0;
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;

  static constexpr Color FromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Color{a, r, g, b};
  }

  // "#AARRGGBB" in upper-case hexadecimal: "#FFFFFFFF" for opaque white.
  std::string ToString() const {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (std::uint8_t channel : {A, R, G, B}) {
      text += kDigits[channel >> 4];
      text += kDigits[channel & 0xF];
    }
    return text;
  }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace Platform::Runtime
