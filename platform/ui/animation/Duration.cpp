/*
 * Parses the text forms of time spans, durations, repeat behaviours and optional numbers, and
 * registers them as converters for XAML values. The parsers share Number, which reports bad text
 * as an empty result, and ThrowBad, which turns that into a format error quoting the text.
 */
#include "platform/ui/animation/Duration.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Platform::UI {

namespace {

[[noreturn]] void ThrowBad(std::string_view text, const char* what) {
  throw Runtime::FormatException("\"" + std::string(text) + "\" is not " + what + ".");
}

std::optional<double> Number(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to fill the whole text: "3 " and "3a" fail, and so do an empty text, "inf" and
  // "nan".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::chrono::milliseconds ParseTimeSpan(std::string_view text) {
  std::string_view trimmed = Runtime::Ascii::Trim(text);
  // hours:minutes[:seconds], or a bare number of days, as the platform's time spans read.
  double parts[3] = {0, 0, 0};
  std::size_t count = 0;
  std::string_view rest = trimmed;
  while (true) {
    auto colon = rest.find(':');
    auto piece = rest.substr(0, colon);
    auto number = Number(piece);
    // Checked before the store, so a fourth piece never writes past parts. An empty piece, as
    // after the colon in "1:", fails as a number.
    if (!number || *number < 0 || count == 3) ThrowBad(text, "a time span");
    parts[count++] = *number;
    if (colon == std::string_view::npos) break;
    rest = rest.substr(colon + 1);
  }
  double seconds = 0;
  // "2" is 2 days, "1:30" is 5400 seconds and "0:0:0.2" is 200 ms. Minutes and seconds are not
  // held below 60, so "0:90" is an hour and a half.
  if (count == 1) seconds = parts[0] * 86400;
  else if (count == 2) seconds = parts[0] * 3600 + parts[1] * 60;
  else seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000)));
}

Duration Duration::Parse(std::string_view text) {
  std::string_view trimmed = Runtime::Ascii::Trim(text);
  // The keywords match by exact case; other text has to be a time span.
  if (trimmed == "Automatic") return Automatic();
  if (trimmed == "Forever") return Forever();
  return Duration(ParseTimeSpan(trimmed));
}

RepeatBehavior::RepeatBehavior(double count) : count_(count) {
  // Written as a negated comparison so that NaN fails too. Zero is allowed.
  if (!(count >= 0) || !std::isfinite(count)) throw Runtime::ArgumentOutOfRangeException("count");
}

RepeatBehavior RepeatBehavior::Parse(std::string_view text) {
  std::string_view trimmed = Runtime::Ascii::Trim(text);
  if (trimmed == "Forever") return Forever();
  if (!trimmed.empty() && (trimmed.back() == 'x' || trimmed.back() == 'X')) {
    auto count = Number(trimmed.substr(0, trimmed.size() - 1));
    // A negative count falls through to the format error instead of reaching the constructor's
    // range error.
    if (count && *count >= 0) return RepeatBehavior(*count);
  }
  ThrowBad(text, "a repeat behaviour");
}

namespace {

// The variable exists for its initialiser, which registers the converters during static
// initialisation.
const bool g_converters = [] {
  using Runtime::Value;
  XamlValueConverters::Register(typeid(Duration), [](std::string_view t, const auto&) { return Value(Duration::Parse(t)); });
  XamlValueConverters::Register(typeid(RepeatBehavior),
                                [](std::string_view t, const auto&) { return Value(RepeatBehavior::Parse(t)); });
  XamlValueConverters::Register(typeid(std::chrono::milliseconds),
                                [](std::string_view t, const auto&) { return Value(ParseTimeSpan(t)); });
  // This is the type of DoubleAnimation's From, To and By. Empty text is an error, not an empty
  // optional.
  XamlValueConverters::Register(typeid(std::optional<double>), [](std::string_view t, const auto&) {
    auto number = Number(Runtime::Ascii::Trim(t));
    if (!number) ThrowBad(t, "a number");
    return Value(std::optional<double>(*number));
  });
  return true;
}();

}  // namespace

}  // namespace Platform::UI
