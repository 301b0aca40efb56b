/*
 * Formats and parses numbers, dates and letter case by the rules of a named culture, using ICU for
 * the locale data. Numbers take a detour through the invariant text: NumberText produces that text
 * and then swaps in the culture's symbols, while ParseDouble swaps them back before the invariant
 * parser runs. Only the name is stored, so the ICU objects are built again on each call, and an
 * empty name takes separate branches that don't depend on the user's language.
 */
#include "platform/globalization/CultureInfo.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/globalization/ApplicationLanguages.h"
#include "platform/globalization/NumberText.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Globalization {

namespace {

// A tag that ICU reports an error for falls back to the root locale instead of failing, so a bad
// name shows up as neutral formatting, not as an exception.
icu::Locale LocaleOf(const std::string& name) {
  if (name.empty()) return icu::Locale::getRoot();
  UErrorCode status = U_ZERO_ERROR;
  auto locale = icu::Locale::forLanguageTag(name, status);
  return U_SUCCESS(status) ? locale : icu::Locale::getRoot();
}

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string Symbol(const std::string& name, icu::DecimalFormatSymbols::ENumberFormatSymbol which,
                   const char* fallback) {
  // The invariant culture never asks ICU, which keeps its symbols fixed at the given fallback.
  if (name.empty()) return fallback;
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(LocaleOf(name), status);
  if (U_FAILURE(status)) return fallback;
  return Utf8(symbols.getSymbol(which));
}

// Works in one pass over the invariant text, so an inserted separator is never replaced again. The
// sign of an exponent is localized as well; letters as in "NaN" pass through. With a decimal
// comma, "-1.5" becomes "-1,5".
std::string Localize(std::string invariant, const std::string& decimal, const std::string& minus) {
  std::string out;
  for (char c : invariant) {
    if (c == '.')
      out += decimal;
    else if (c == '-')
      out += minus;
    else
      out += c;
  }
  return out;
}

}  // namespace

CultureInfo::CultureInfo(std::string name) : name_(std::move(name)) {}

CultureInfo CultureInfo::CurrentCulture() {
  auto chosen = ApplicationLanguages::PrimaryLanguageOverride();
  // Taking front() relies on PreferredLanguages never returning an empty list.
  if (chosen.empty()) chosen = ApplicationLanguages::PreferredLanguages().front();
  return CultureInfo(chosen);
}

CultureInfo CultureInfo::InvariantCulture() { return CultureInfo(""); }

std::string CultureInfo::TwoLetterISOLanguageName() const {
  if (name_.empty()) return "iv";
  return LocaleOf(name_).getLanguage();
}

std::string CultureInfo::ToLower(std::string_view text) const {
  // The length is passed along because a string_view need not end in a null character.
  auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return Utf8(unicode.toLower(LocaleOf(name_)));
}

std::string CultureInfo::ToUpper(std::string_view text) const {
  auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return Utf8(unicode.toUpper(LocaleOf(name_)));
}

std::string CultureInfo::DecimalSeparator() const {
  return Symbol(name_, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, ".");
}

std::string CultureInfo::NegativeSign() const {
  return Symbol(name_, icu::DecimalFormatSymbols::kMinusSignSymbol, "-");
}

std::string CultureInfo::NumberText(double value) const {
  return Localize(InvariantNumberText(value), DecimalSeparator(), NegativeSign());
}

std::string CultureInfo::NumberText(float value) const {
  // Stays in float up to the text: 0.1f gives "0.1", where widening to double first would show the
  // digits of its rounding error.
  return Localize(InvariantNumberText(value), DecimalSeparator(), NegativeSign());
}

std::string CultureInfo::NumberText(std::int64_t value) const {
  return Localize(std::to_string(value), DecimalSeparator(), NegativeSign());
}

double CultureInfo::ParseDouble(std::string_view text) const {
  std::string invariant(text);
  const auto decimal = DecimalSeparator();
  const auto minus = NegativeSign();
  if (decimal != ".") {
    // With a decimal comma, a point is refused outright. Otherwise "1.234", meant as a grouped
    // number, would be read as 1.234.
    if (invariant.find('.') != std::string::npos)
      throw Runtime::FormatException("The input string '" + invariant + "' was not in a correct format.");
    // Only the first separator is replaced, so "1,2,3" becomes "1.2,3" and the invariant parser
    // rejects it.
    if (auto at = invariant.find(decimal); at != std::string::npos) invariant.replace(at, decimal.size(), ".");
  }
  // A plain "-" is left as it is and still parses in a culture whose own minus sign differs.
  if (minus != "-")
    if (auto at = invariant.find(minus); at != std::string::npos) invariant.replace(at, minus.size(), "-");
  return ParseInvariantDouble(invariant);
}

std::string CultureInfo::FormatDateTime(std::chrono::system_clock::time_point time,
                                        std::string_view pattern, Zone zone) const {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
      name_.empty() ? icu::Locale::getUS() : LocaleOf(name_), status);
  if (U_FAILURE(status)) throw Runtime::FormatException("Invalid date format pattern.");
  // The formatter takes ownership of the zone it adopts, while getGMT returns one that ICU owns,
  // hence the clone. Without this call the formatter keeps the default time zone.
  if (zone == Zone::Utc) format.adoptTimeZone(icu::TimeZone::getGMT()->clone());
  // UDate counts milliseconds since the Unix epoch; finer parts of the time are cut off.
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  icu::UnicodeString out;
  format.format(static_cast<UDate>(millis), out);
  return Utf8(out);
}

std::string CultureInfo::DateTimeText(std::chrono::system_clock::time_point time) const {
  // The caller owns the returned format. The date style comes first, then the time style, and
  // failure is reported as a null pointer, not a status.
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
      icu::DateFormat::kShort, icu::DateFormat::kMedium, name_.empty() ? icu::Locale::getUS() : LocaleOf(name_)));
  if (!format) throw Runtime::FormatException("No date format for the culture " + name_ + ".");
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  icu::UnicodeString out;
  format->format(static_cast<UDate>(millis), out);
  return Utf8(out);
}

}  // namespace Platform::Globalization
