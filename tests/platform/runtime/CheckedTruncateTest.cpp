/*
 * Checks the conversion of floating-point values to integers at the limits, where a plain cast
 * would be undefined. CheckedTruncate is tried in both its forms: one returns a fallback for a
 * value that does not fit, the other throws an error naming the argument. The first test wraps
 * calls for many source and target types in one function type, so a single loop can run them all.
 */
#include "platform/runtime/CheckedTruncate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

using namespace Platform::Runtime;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct Case {
  std::string name;
  std::function<std::optional<std::int64_t>()> truncate;  // none: the fallback was taken
  std::optional<std::int64_t> expected;
};

// A fallback no case can produce, so a taken fallback is told from a truncated value.
template <class T, class F>
std::function<std::optional<std::int64_t>()> Truncate(F value) {
  return [value]() -> std::optional<std::int64_t> {
    // This is -2147483641 for int32 and 248 for uint8. It stays off the exact limits because those
    // are expected results of some cases, such as 255. A new case that truncates to the marker
    // would wrongly read as refused.
    constexpr T marker = std::is_signed_v<T> ? std::numeric_limits<T>::min() + 7 : std::numeric_limits<T>::max() - 7;
    const T result = CheckedTruncate<T>(value, marker);
    if (result == marker) return std::nullopt;
    // Widening to int64 lets all targets share one result type. A uint64 result above the int64
    // maximum would not survive it.
    return static_cast<std::int64_t>(result);
  };
}

}  // namespace

TEST(CheckedTruncateTest, TruncatesTowardZeroWithinTheTargetAndFallsBackElsewhere) {
  // What must fit is the truncated value, not the raw one: -0.5 is below zero but becomes 0 and
  // fits a byte, and 2147483647.99 still fits an int32 while 2147483648.0 does not. Doubles just
  // below 2^63 are 1024 apart, so the largest one that fits an int64 is 9223372036854774784.
  const std::vector<Case> cases = {
      {"2.7", Truncate<std::int32_t>(2.7), 2},
      {"-2.7", Truncate<std::int32_t>(-2.7), -2},
      {"-0.0", Truncate<std::int32_t>(-0.0), 0},
      {"the smallest subnormal", Truncate<std::int32_t>(std::numeric_limits<double>::denorm_min()), 0},
      {"NaN", Truncate<std::int32_t>(NaN), std::nullopt},
      {"float NaN", Truncate<std::int32_t>(std::numeric_limits<float>::quiet_NaN()), std::nullopt},
      {"+infinity", Truncate<std::int32_t>(Infinity), std::nullopt},
      {"-infinity", Truncate<std::int32_t>(-Infinity), std::nullopt},
      {"int32 max", Truncate<std::int32_t>(2147483647.0), 2147483647},
      {"int32 max + 0.99", Truncate<std::int32_t>(2147483647.99), 2147483647},
      {"2^31", Truncate<std::int32_t>(2147483648.0), std::nullopt},
      // The float nearest to the largest int is 2^31 itself, one beyond it.
      {"float of int32 max", Truncate<std::int32_t>(static_cast<float>(std::numeric_limits<std::int32_t>::max())),
       std::nullopt},
      {"int32 min", Truncate<std::int32_t>(-2147483648.0), -2147483648LL},
      {"int32 min - 0.9", Truncate<std::int32_t>(-2147483648.9), -2147483648LL},
      {"int32 min - 1", Truncate<std::int32_t>(-2147483649.0), std::nullopt},
      {"byte 255.9", Truncate<std::uint8_t>(255.9F), 255},
      {"byte 256", Truncate<std::uint8_t>(256.0F), std::nullopt},
      {"byte -0.5", Truncate<std::uint8_t>(-0.5F), 0},
      {"byte -1", Truncate<std::uint8_t>(-1.0F), std::nullopt},
      {"int16 -32768.5", Truncate<std::int16_t>(-32768.5), -32768},
      {"int16 32768", Truncate<std::int16_t>(32768.0), std::nullopt},
      {"int64 below 2^63", Truncate<std::int64_t>(std::nextafter(9223372036854775808.0, 0.0)), 9223372036854774784LL},
      {"int64 2^63", Truncate<std::int64_t>(9223372036854775808.0), std::nullopt},
      {"int64 -2^63", Truncate<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min()},
      {"int64 from float 1e19", Truncate<std::int64_t>(1e19F), std::nullopt},
      {"uint32 from long double 4294967295.5", Truncate<std::uint32_t>(4294967295.5L), 4294967295LL},
      {"uint32 from long double 2^32", Truncate<std::uint32_t>(4294967296.0L), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.truncate(), c.expected) << c.name;
}

TEST(CheckedTruncateTest, AValueItsCallerRefusesIsAnArgumentErrorNamingTheArgument) {
  EXPECT_EQ(CheckedTruncate<std::int32_t>(-7.9F, TruncatedArgument{"density"}), -7);

  struct Refusal {
    double value;
    // NaN and the infinities give a plain argument error; a finite value that does not fit gives
    // the out-of-range kind.
    bool outOfRange;
    std::string inMessage;
  };
  // The fragments also fix how the value is printed: -2147483649 must appear with all its digits,
  // which default stream formatting would shorten to -2.14748e+09.
  const std::vector<Refusal> refusals = {
      {NaN, false, "density must be a finite number"},
      {-Infinity, false, "density must be a finite number"},
      {1e10, true, "1e+10 is beyond the range of a signed integer for density"},
      {-2147483649.0, true, "-2147483649 is beyond"},
  };
  for (const auto& refusal : refusals) {
    try {
      CheckedTruncate<std::int32_t>(refusal.value, TruncatedArgument{"density"});
      // Without this a call that returned normally would skip the catch block and pass unnoticed.
      ADD_FAILURE() << refusal.value << " was truncated";
    } catch (const ArgumentException& error) {
      EXPECT_EQ(error.ParamName(), "density");
      // The handler catches the base type so that both kinds arrive here; the cast then tells
      // which one it was.
      EXPECT_EQ(dynamic_cast<const ArgumentOutOfRangeException*>(&error) != nullptr, refusal.outOfRange)
          << error.Message();
      EXPECT_NE(error.Message().find(refusal.inMessage), std::string::npos) << error.Message();
    }
  }
  try {
    // The wording follows the target type: an unsigned integer here, a signed one above.
    CheckedTruncate<std::uint8_t>(-1.0, TruncatedArgument{"alpha"});
    ADD_FAILURE() << "-1 became a byte";
  } catch (const ArgumentOutOfRangeException& error) {
    EXPECT_NE(error.Message().find("-1 is beyond the range of an unsigned integer for alpha"), std::string::npos)
        << error.Message();
  }
}
