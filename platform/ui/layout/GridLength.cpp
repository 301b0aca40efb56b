/*
 * Reads a grid length from text, telling Auto, star weights and pixels apart, and names the whole
 * text in the error.
 */
#include "platform/ui/layout/GridLength.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::UI {

namespace {

[[noreturn]] void ThrowBadLength(std::string_view text) {
  throw Runtime::FormatException("\"" + std::string(text) + "\" is not a grid length.");
}

double ParseNumber(std::string_view digits, std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The parser stops at the first character that does not fit, so comparing the end rejects
  // "12px". It also accepts "inf" and "nan", which the finite check turns away.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value) || value < 0)
    ThrowBadLength(text);
  return value;
}

}  // namespace

GridLength GridLength::Parse(std::string_view text) {
  if (Runtime::Ascii::EqualsIgnoreCase(text, "auto")) return Auto();
  if (!text.empty() && text.back() == '*') {
    auto weight = text.substr(0, text.size() - 1);
    // A bare star counts as weight 1, while "2.5*" gives 2.5.
    return Star(weight.empty() ? 1.0 : ParseNumber(weight, text));
  }
  if (text.empty()) ThrowBadLength(text);
  return Pixels(ParseNumber(text, text));
}

}  // namespace Platform::UI
