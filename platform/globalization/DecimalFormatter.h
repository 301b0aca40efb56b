#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/globalization/IncrementNumberRounder.h"

namespace Platform::Globalization {

// Numbers as the user reads and types them in a culture ("1,234.5" in en-US, "1.234,5" in de-DE):
// at least IntegerDigits before the separator, at least FractionDigits after it, grouped when
// IsGrouped. A rounder, when set, rounds before formatting.
class DecimalFormatter {
 public:
  // The user's culture.
  DecimalFormatter();
  // A culture name such as "de-DE".
  explicit DecimalFormatter(std::string culture);

  int IntegerDigits() const noexcept { return integerDigits_; }
  void IntegerDigits(int value) noexcept { integerDigits_ = value < 0 ? 0 : value; }
  int FractionDigits() const noexcept { return fractionDigits_; }
  void FractionDigits(int value) noexcept { fractionDigits_ = value < 0 ? 0 : value; }
  bool IsGrouped() const noexcept { return grouped_; }
  void IsGrouped(bool value) noexcept { grouped_ = value; }
  const std::optional<IncrementNumberRounder>& NumberRounder() const noexcept { return rounder_; }
  void NumberRounder(std::optional<IncrementNumberRounder> value) { rounder_ = std::move(value); }
  const std::string& Culture() const noexcept { return culture_; }

  std::string Format(double value) const;
  // The whole text as a number of the culture (blanks around allowed); nullopt for anything else.
  std::optional<double> ParseDouble(std::string_view text) const;

 private:
  std::string culture_;
  int integerDigits_ = 1;
  int fractionDigits_ = 0;
  bool grouped_ = false;
  std::optional<IncrementNumberRounder> rounder_;
};

}  // namespace Platform::Globalization
