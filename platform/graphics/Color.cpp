/*
 * Converts colours to and from text. Parse wraps TryParse and turns an empty result into an
 * exception; TryParse sends text with a leading "#" to the digit reader and all other text to the
 * name table.
 */
#include "platform/graphics/Color.h"

#include <array>

#include "platform/graphics/Colors.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Hex.h"

namespace Platform::Graphics {

std::optional<Color> Color::FromHexDigits(std::string_view digits, HexAlpha alpha) {
  // The count comes first: the text is outside input, and nothing is read past four channels.
  const std::size_t count = digits.size();
  if (count != 3 && count != 4 && count != 6 && count != 8) return std::nullopt;
  // Digits per channel. 3 / 1 and 6 / 2 give three channels, 4 / 1 and 8 / 2 give four, so the
  // array is never overrun.
  const std::size_t width = count <= 4 ? 1 : 2;
  std::array<std::uint8_t, 4> channels{};  // in the order of the text
  for (std::size_t channel = 0; channel < count / width; ++channel) {
    int value = 0;
    for (char c : digits.substr(channel * width, width)) {
      const int digit = Runtime::Hex::DigitValue(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    // Multiplying by 0x11 doubles a short digit: 8 becomes 0x88 and F becomes 0xFF.
    channels[channel] = static_cast<std::uint8_t>(width == 1 ? value * 0x11 : value);
  }
  if (count == 3 || count == 6) return FromArgb(0xFF, channels[0], channels[1], channels[2]);
  // "80FF0000" read alpha first is red at alpha 0x80; read alpha last it has alpha 0, red 0x80 and
  // green 0xFF.
  if (alpha == HexAlpha::First) return FromArgb(channels[0], channels[1], channels[2], channels[3]);
  return FromArgb(channels[3], channels[0], channels[1], channels[2]);
}

std::optional<Color> Color::TryParse(std::string_view text) {
  // A bad text after "#" fails here and is not tried as a name.
  if (!text.empty() && text.front() == '#') return FromHexDigits(text.substr(1));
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
