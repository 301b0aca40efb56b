/*
 * Writes and reads numbers in a culture's notation through ICU's C number format interface. Format
 * rounds first, if a rounder is set, and then prints; ParseDouble doesn't use the rounder. Both
 * open a fresh ICU format from the current settings, so a changed setting takes effect on the next
 * call. Text crosses between UTF-8 and ICU's UTF-16 in the two conversion helpers.
 */
#include "platform/globalization/DecimalFormatter.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/globalization/CultureInfo.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Globalization {

namespace {
// Lets unique_ptr release the ICU handle on every way out, including the exceptions thrown after
// opening.
struct CloseFormat {
  void operator()(UNumberFormat* format) const { unum_close(format); }
};
using Format = std::unique_ptr<UNumberFormat, CloseFormat>;

// ICU locale identifiers separate their parts with underscores: "de-DE" becomes "de_DE".
std::string IcuLocale(std::string culture) {
  for (char& c : culture)
    if (c == '-') c = '_';
  return culture;
}

std::u16string ToUtf16(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // The first call has no buffer and only measures, so the overflow status is expected here. Other
  // failures, such as malformed UTF-8, return an empty string, which ParseDouble treats as no
  // number.
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
  std::u16string out(static_cast<std::size_t>(length), u'\0');
  // ICU functions do nothing when entered with a failure status, so the measuring call's overflow
  // must be cleared first.
  status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), length, nullptr, text.data(), static_cast<int32_t>(text.size()),
                &status);
  return U_FAILURE(status) ? std::u16string() : out;
}

std::string ToUtf8(const UChar* text, int32_t length) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strToUTF8(nullptr, 0, &needed, text, length, &status);
  std::string out(static_cast<std::size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), needed, nullptr, text, length, &status);
  return out;
}
}  // namespace

// The culture is fixed at construction; a later change of the language override doesn't reach an
// existing formatter.
DecimalFormatter::DecimalFormatter() : culture_(CultureInfo::CurrentCulture().Name()) {}

DecimalFormatter::DecimalFormatter(std::string culture) : culture_(std::move(culture)) {}

namespace {
Format Open(const std::string& culture, int integerDigits, int fractionDigits, bool grouped) {
  UErrorCode status = U_ZERO_ERROR;
  Format format(unum_open(UNUM_DECIMAL, nullptr, 0, IcuLocale(culture).c_str(), nullptr, &status));
  if (U_FAILURE(status) || !format) throw Runtime::InvalidOperationException("No number format for " + culture);
  unum_setAttribute(format.get(), UNUM_MIN_INTEGER_DIGITS, integerDigits);
  unum_setAttribute(format.get(), UNUM_MIN_FRACTION_DIGITS, fractionDigits);
  // Digits beyond the minimum show as the value has them; a rounder has already cut them.
  unum_setAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS, std::max(fractionDigits, 15));
  unum_setAttribute(format.get(), UNUM_GROUPING_USED, grouped ? 1 : 0);
  return format;
}
}  // namespace

std::string DecimalFormatter::Format(double value) const {
  if (rounder_) value = rounder_->RoundDouble(value);
  auto format = Open(culture_, integerDigits_, fractionDigits_, grouped_);
  UChar buffer[128];
  UErrorCode status = U_ZERO_ERROR;
  // Text longer than the buffer sets a failure status and so ends in the exception below, not in
  // cut-off digits.
  int32_t length = unum_formatDouble(format.get(), value, buffer, 128, nullptr, &status);
  if (U_FAILURE(status)) throw Runtime::InvalidOperationException("A number could not be formatted");
  return ToUtf8(buffer, length);
}

std::optional<double> DecimalFormatter::ParseDouble(std::string_view text) const {
  // Blanks must go first, because the check at the end requires the parse to reach the last
  // character.
  text = Runtime::Ascii::Trim(text);
  if (text.empty() || text.size() > 256) return std::nullopt;
  auto format = Open(culture_, integerDigits_, fractionDigits_, grouped_);
  // A grouped formatter still reads ungrouped text, as people type it.
  unum_setAttribute(format.get(), UNUM_GROUPING_USED, 1);
  auto wide = ToUtf16(text);
  if (wide.empty()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  int32_t position = 0;
  double value = unum_parseDouble(format.get(), reinterpret_cast<const UChar*>(wide.data()),
                                  static_cast<int32_t>(wide.size()), &position, &status);
  // ICU stops quietly at the first character it can't use: for "12abc" the position is 2 of 5, so
  // the text is refused.
  if (U_FAILURE(status) || position != static_cast<int32_t>(wide.size()) || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace Platform::Globalization
