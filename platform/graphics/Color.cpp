#include "platform/graphics/Color.h"

#include <cstdio>

#include "platform/runtime/Exceptions.h"
#include "platform/graphics/Colors.h"

namespace Platform::Graphics {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseHex(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) {
    int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  switch (digits.size()) {
    case 8:
      return Color::FromArgb(value);
    case 6:
      return Color::FromArgb(0xFF000000u | value);
    case 3:
    case 4: {
      // Each short digit stands for two equal ones: "#F80" is "#FF8800".
      std::uint32_t argb = digits.size() == 3 ? 0xFu : 0u;
      for (char c : digits) argb = argb * 16 + static_cast<std::uint32_t>(HexDigit(c));
      std::uint32_t doubled = 0;
      for (int shift = 12; shift >= 0; shift -= 4) doubled = doubled * 256 + ((argb >> shift) & 0xF) * 0x11;
      return Color::FromArgb(doubled);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Color> Color::TryParse(std::string_view text) {
  if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
  return Colors::FromName(text);
}

Color Color::Parse(std::string_view text) {
  if (auto color = TryParse(text)) return *color;
  throw Runtime::FormatException("\"" + std::string(text) + "\" is not a colour.");
}

std::string Color::ToString() const {
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", A, R, G, B);
  return text;
}

}  // namespace Platform::Graphics
