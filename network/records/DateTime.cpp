/*
 * Parses ISO 8601 text into a UTC time in milliseconds and writes it back in one fixed form. Parse
 * moves a small cursor over the text from left to right, and any mismatch throws a format error,
 * so no partial result gets out. Offsets are folded into the value, which means ToString always
 * ends in "Z" whatever the input had.
 */
#include "network/records/DateTime.h"

#include <cstdio>

#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Network {

namespace {

// A forward-only cursor that views the caller's text without owning it, so it must not outlive
// that text.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  // Moves on only when the character matches, so a failed try leaves the position unchanged and
  // another character can be tried.
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Demands exactly this many digits; signs and blanks fail, as does text that ends early.
  int Digits(std::size_t count) {
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') Fail();
      value = value * 10 + (text_[at_++] - '0');
    }
    return value;
  }
  // Up to three digits as milliseconds; further digits are read and dropped.
  int Fraction() {
    int value = 0;
    std::size_t count = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      // Digits past the third are cut off, not rounded: "1239" gives 123.
      if (count < 3) value = value * 10 + (text_[at_] - '0');
      ++count;
      ++at_;
    }
    if (count == 0) Fail();
    // Pads short fractions to milliseconds: "5" becomes 500 and "05" becomes 50.
    for (; count < 3; ++count) value *= 10;
    return value;
  }
  [[noreturn]] static void Fail() {
    throw Platform::Runtime::FormatException("The text is not an ISO 8601 date and time.");
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

DateTime DateTime::Parse(std::string_view text) {
  using namespace std::chrono;
  Reader reader(text);
  int year = reader.Digits(4);
  if (!reader.Take('-')) Reader::Fail();
  int month = reader.Digits(2);
  if (!reader.Take('-')) Reader::Fail();
  int day = reader.Digits(2);
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  // Rejects days that the calendar lacks, such as 2021-02-30, before the conversion to a day
  // count.
  if (!date.ok()) Reader::Fail();
  TimePoint value = sys_days(date);
  // A date alone means midnight UTC.
  if (reader.AtEnd()) return DateTime(value);

  if (!reader.Take('T') && !reader.Take(' ')) Reader::Fail();
  int hour = reader.Digits(2);
  if (!reader.Take(':')) Reader::Fail();
  int minute = reader.Digits(2);
  int second = 0;
  int millis = 0;
  // Seconds may be left out, and a fraction is accepted only after seconds.
  if (reader.Take(':')) {
    second = reader.Digits(2);
    if (reader.Take('.')) millis = reader.Fraction();
  }
  // Two digits can reach 99, so the ranges are checked here; 24:00 and a leap second of 60 are
  // refused.
  if (hour > 23 || minute > 59 || second > 59) Reader::Fail();
  value += hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
  // "Z" is consumed and needs no shift, hence the empty branch.
  if (reader.Take('Z')) {
  } else if (bool plus = reader.Take('+'); plus || reader.Take('-')) {
    int offsetHours = reader.Digits(2);
    // The colon is optional, so "+0200" reads like "+02:00".
    reader.Take(':');
    int offsetMinutes = reader.Digits(2);
    if (offsetHours > 23 || offsetMinutes > 59) Reader::Fail();
    auto offset = hours(offsetHours) + minutes(offsetMinutes);
    // Local time is ahead of UTC by a positive offset, so it is subtracted: 05:06+02:00 becomes
    // 03:06, and 05:06-02:00 becomes 07:06.
    value -= plus ? offset : -offset;
  }
  // Anything left over, such as a second "Z", makes the whole text invalid.
  if (!reader.AtEnd()) Reader::Fail();
  return DateTime(value);
}

std::string DateTime::ToString() const {
  using namespace std::chrono;
  // floor rounds towards the past, which keeps the time of day from going negative before 1970:
  // one millisecond before the epoch gives 1969-12-31 and 23:59:59.999.
  auto days = floor<std::chrono::days>(value_);
  year_month_day date(days);
  hh_mm_ss<milliseconds> time(value_ - days);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

}  // namespace LumivaPro::Network
