#include "platform/graphics/Color.h"


#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Hex.h"
#include "platform/graphics/Colors.h"

namespace Platform::Graphics {

namespace {

std::optional<Color> ParseHex(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) {
    int digit = Runtime::Hex::DigitValue(c);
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
      for (char c : digits) argb = argb * 16 + static_cast<std::uint32_t>(Runtime::Hex::DigitValue(c));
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
  std::string text = "#";
  for (std::uint8_t channel : {A, R, G, B}) Runtime::Hex::AppendByte(text, channel, Runtime::HexCase::Upper);
  return text;
}

}  // namespace Platform::Graphics
