/*
 * Checks how doubles become text in a culture's notation and come back, and how values snap to
 * multiples of an increment. Rounder builds a configured IncrementNumberRounder, which one test
 * hands to a formatter and another calls directly. Each test makes its own objects, so no state
 * passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/globalization/DecimalFormatter.h"
#include "platform/runtime/Exceptions.h"

using namespace Platform::Globalization;

namespace {

IncrementNumberRounder Rounder(double increment, RoundingAlgorithm algorithm) {
  IncrementNumberRounder rounder;
  rounder.Increment(increment);
  rounder.Algorithm(algorithm);
  return rounder;
}

// 300.7 must give 300 and not the nearer 301, and 0.2 must still show a digit.
TEST(DecimalFormatter, SizeFieldsShowWholeNumbersRoundedDown) {
  DecimalFormatter formatter("en-US");
  formatter.IntegerDigits(1);
  formatter.FractionDigits(0);
  formatter.NumberRounder(Rounder(1, RoundingAlgorithm::RoundDown));
  EXPECT_EQ(formatter.Format(300.7), "300");
  EXPECT_EQ(formatter.Format(0.2), "0");
}

TEST(DecimalFormatter, SeparatorsFollowTheCulture) {
  struct Case {
    const char* culture;
    bool grouped;
    const char* text;
  };
  // Each text serves as output and as input, so the formatter must read back what it wrote,
  // grouped or not.
  for (const Case& c : {Case{"en-US", true, "1,234.5"}, Case{"en-US", false, "1234.5"},
                        Case{"de-DE", true, "1.234,5"}, Case{"de-DE", false, "1234,5"}}) {
    DecimalFormatter formatter(c.culture);
    formatter.IsGrouped(c.grouped);
    EXPECT_EQ(formatter.Format(1234.5), c.text) << c.culture;
    EXPECT_EQ(formatter.ParseDouble(c.text), 1234.5) << c.culture;
  }
  DecimalFormatter german("de-DE");
  german.FractionDigits(2);
  EXPECT_EQ(german.Format(3), "3,00");
}

TEST(DecimalFormatter, TextThatIsNotANumberParsesToNothing) {
  DecimalFormatter formatter("en-US");
  // The whole text has to be a number: 12abc gives nothing, not 12.
  for (const char* text : {"", "  ", "abc", "12abc", "1.2.3", "--1"}) EXPECT_EQ(formatter.ParseDouble(text), std::nullopt) << text;
  EXPECT_EQ(formatter.ParseDouble(" 42 "), 42);
}

TEST(IncrementNumberRounder, EachRoundingAtWholeAndHalfSteps) {
  struct Case {
    RoundingAlgorithm algorithm;
    double increment;
    double value;
    double expected;
  };
  // Down and up mean towards minus and plus infinity, so -2.2 goes down to -3. Ties to even look
  // at the number of steps: 2.25 / 0.5 is 4.5, which goes to 4 steps, or 2. In the last row 0.3 /
  // 0.1 comes out just under 3 in doubles, where a plain floor would give 0.2.
  const Case cases[] = {
      {RoundingAlgorithm::RoundDown, 1, 2.7, 2},        {RoundingAlgorithm::RoundDown, 1, -2.2, -3},
      {RoundingAlgorithm::RoundDown, 0.5, 2.7, 2.5},    {RoundingAlgorithm::RoundUp, 1, 2.2, 3},
      {RoundingAlgorithm::RoundUp, 1, -2.7, -2},        {RoundingAlgorithm::RoundUp, 0.5, 2.2, 2.5},
      {RoundingAlgorithm::RoundHalfUp, 1, 2.5, 3},      {RoundingAlgorithm::RoundHalfUp, 1, 2.4, 2},
      {RoundingAlgorithm::RoundHalfUp, 0.5, 2.25, 2.5}, {RoundingAlgorithm::RoundHalfUp, 0.5, 2.2, 2},
      {RoundingAlgorithm::RoundHalfToEven, 1, 2.5, 2},  {RoundingAlgorithm::RoundHalfToEven, 1, 3.5, 4},
      {RoundingAlgorithm::RoundHalfToEven, 0.5, 2.25, 2}, {RoundingAlgorithm::RoundHalfToEven, 0.5, 2.75, 3},
      {RoundingAlgorithm::RoundDown, 0.1, 0.3, 0.30000000000000004},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Rounder(c.increment, c.algorithm).RoundDouble(c.value), c.expected)
        << static_cast<int>(c.algorithm) << " at " << c.increment << ": " << c.value;
  }
  IncrementNumberRounder rounder;
  // NaN fails every ordered comparison, so a check for increment <= 0 alone would let it in.
  for (double bad : {0.0, -1.0, std::nan("")}) EXPECT_THROW(rounder.Increment(bad), Platform::Runtime::ArgumentException);
}

}  // namespace
