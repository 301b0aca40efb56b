/*
 * Reads attributes of an SVG element as text or numbers, treating absent values as empty or 0 and
 * rejecting malformed floats with an exception.
 */
#include "editor/document/XAtrExt.h"

#include <charconv>
#include <cmath>

#include "platform/globalization/NumberText.h"
#include "platform/graphics/SvgElement.h"
#include "platform/runtime/Exceptions.h"

namespace Inkor::Svg {

// A missing attribute and an empty one give the same result.
std::string_view XAtrExt::stringValue(const Element& element, std::string_view name) {
  for (const auto& [key, value] : element.Attributes())
    if (key == name) return value;
  return {};
}

float XAtrExt::floatValue(const Element& element, std::string_view name) {
  const auto text = Trim(stringValue(element, name));
  if (text.empty()) return 0;
  return Float(text, name);
}

std::uint32_t XAtrExt::HexToUInt(std::string_view text) {
  if (text.size() < 6) return 0;
  // Only the last six characters count, so "#FF102030" is read as 102030, dropping the prefix.
  const auto digits = text.substr(text.size() - 6);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // All six must be hex digits: "12345G" stops at the G and gives 0, which also is the value of
  // black.
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

float XAtrExt::Float(std::string_view text, std::string_view what) {
  double value = 0;
  if (!Platform::Globalization::TryParseInvariantDouble(text, value) || !std::isfinite(static_cast<float>(value)))
    throw Platform::Runtime::FormatException("'" + std::string(text) + "' of " + std::string(what) + " is no number");
  return static_cast<float>(value);
}

std::string_view XAtrExt::Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank-only text returns early, as there is no last character to measure to.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace Inkor::Svg
