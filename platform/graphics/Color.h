#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Graphics {

// Where a hexadecimal colour text keeps its alpha: "#AARRGGBB" in markup, "#RRGGBBAA" in SVG.
enum class HexAlpha { First, Last };

// An sRGB colour with straight (not premultiplied) alpha.
struct Color {
  std::uint8_t A = 0;
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;

  static constexpr Color FromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {a, r, g, b};
  }
  // 0xAARRGGBB.
  static constexpr Color FromArgb(std::uint32_t argb) {
    return {static_cast<std::uint8_t>(argb >> 24), static_cast<std::uint8_t>(argb >> 16),
            static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
  }

  // "#AARRGGBB", "#RRGGBB" (opaque), the short forms "#ARGB" and "#RGB", or a colour name
  // ("Red", any case). Anything else fails with a format error.
  static Color Parse(std::string_view text);
  static std::optional<Color> TryParse(std::string_view text);
  // The digits of a hexadecimal colour without its "#": 8 or 6 (alpha and RRGGBB, or RRGGBB
  // opaque), or the short forms 4 and 3, whose every digit stands for two equal ones ("F80" is
  // "FF8800"). Any other count, or a character that is not a digit, gives nothing.
  static std::optional<Color> FromHexDigits(std::string_view digits, HexAlpha alpha = HexAlpha::First);

  // "#AARRGGBB" in upper-case hex.
  std::string ToString() const;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace Platform::Graphics
