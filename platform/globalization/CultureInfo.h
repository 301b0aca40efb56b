#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Globalization {

// A culture named by a BCP-47 tag; the empty name is the invariant culture.
class CultureInfo {
 public:
  explicit CultureInfo(std::string name);

  // The application's primary language override, else the user's first preferred language.
  static CultureInfo CurrentCulture();
  static CultureInfo InvariantCulture();

  const std::string& Name() const { return name_; }
  // "de" for "de-DE"; "iv" for the invariant culture.
  std::string TwoLetterISOLanguageName() const;

  // Case mapping by this culture's rules (Turkish dotted and dotless i, …).
  std::string ToLower(std::string_view text) const;
  std::string ToUpper(std::string_view text) const;

  // The default text of a number for a person of this culture: as the invariant text, with this
  // culture's decimal separator and minus sign, without grouping.
  std::string NumberText(double value) const;
  std::string NumberText(float value) const;
  std::string NumberText(std::int64_t value) const;
  std::string DecimalSeparator() const;
  std::string NegativeSign() const;
  // Reads a number written with this culture's decimal separator; fails with a format error.
  double ParseDouble(std::string_view text) const;

  enum class Zone { Local, Utc };
  // A date and time in a time zone by an ICU pattern ("hh:mm:ss.SSS", "MMM").
  std::string FormatDateTime(std::chrono::system_clock::time_point time, std::string_view pattern,
                             Zone zone = Zone::Local) const;
  // The default text of a local date and time for a person of this culture: its short date and
  // its time with seconds ("1/15/26, 3:04:05 PM" in en-US).
  std::string DateTimeText(std::chrono::system_clock::time_point time) const;

  friend bool operator==(const CultureInfo&, const CultureInfo&) = default;

 private:
  std::string name_;
};

}  // namespace Platform::Globalization
