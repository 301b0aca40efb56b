/*
 * Converts floating-point numbers to and from text independently of the user's culture. Writing
 * takes the shortest scientific form from to_chars and lays its digits out again in fixed or
 * exponent notation. Reading goes through one shared Parse, which reports an error code; the
 * public functions turn that into an exception or a false result.
 */
#include "platform/globalization/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Globalization {

namespace {

template <class T>
std::string ShortestText(T value, int scientificFrom) {
  // Special values leave early, since the code below counts on finding an "e" and digits in the
  // text.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";

  char buffer[64];
  // Without a precision argument, to_chars writes the fewest digits that read back as the same
  // value.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string scientific(buffer, end);  // "-1.2345e+17"
  const bool negative = scientific.front() == '-';
  if (negative) scientific.erase(0, 1);
  const auto e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string digits = scientific.substr(0, e);
  // From here the value is the digits with a point after the first one, times ten to the exponent:
  // 123.45 is "12345" with exponent 2.
  if (digits.size() > 1) digits.erase(1, 1);  // drop the point

  std::string text = negative ? "-" : "";
  if (exponent >= scientificFrom || exponent <= -5) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += exponent < 0 ? "E-" : "E+";
    auto magnitude = std::to_string(std::abs(exponent));
    // The exponent has at least two digits: 0.0000015 is written "1.5E-06".
    if (magnitude.size() < 2) magnitude.insert(0, "0");
    return text + magnitude;
  }
  // 0.00012 has exponent -4, so three zeros go between the point and "12".
  if (exponent < 0) return text + "0." + std::string(-exponent - 1, '0') + digits;
  // The digits end before the units place or on it: 1500 is "15" with exponent 3 and gets two
  // zeros.
  if (static_cast<int>(digits.size()) <= exponent + 1)
    return text + digits + std::string(exponent + 1 - digits.size(), '0');
  return text + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
}

template <class T>
std::errc Parse(std::string_view text, T& value) {
  text = Runtime::Ascii::Trim(text);
  if (!text.empty() && text.front() == '+') {
    // from_chars accepts no leading plus, so it is removed here. The check after it keeps "+-5"
    // from being read as -5.
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::errc::invalid_argument;
  }
  if (text.empty()) return std::errc::invalid_argument;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::general);
  // from_chars succeeds on a valid beginning, so leftover characters, as in "1.5x", must be caught
  // here.
  if (ec == std::errc() && end != text.data() + text.size()) return std::errc::invalid_argument;
  return ec;
}

template <class T>
T ParseOrThrow(std::string_view text) {
  T value{};
  const auto error = Parse(text, value);
  if (error == std::errc()) return value;
  if (error == std::errc::result_out_of_range)
    throw Runtime::FormatException("Value was either too large or too small.");
  throw Runtime::FormatException("The input string '" + std::string(text) +
                                 "' was not in a correct format.");
}

}  // namespace

std::string InvariantNumberText(double value) { return ShortestText(value, 15); }
std::string InvariantNumberText(float value) { return ShortestText(value, 7); }

double ParseInvariantDouble(std::string_view text) { return ParseOrThrow<double>(text); }
float ParseInvariantFloat(std::string_view text) { return ParseOrThrow<float>(text); }

bool TryParseInvariantDouble(std::string_view text, double& value) {
  // Parses into a local because Parse may already have stored a number when it rejects trailing
  // characters; the caller's value changes only on success.
  double parsed = 0;
  if (Parse(text, parsed) != std::errc()) return false;
  value = parsed;
  return true;
}

}  // namespace Platform::Globalization
