/*
 * Pins down which JSON values each C++ type accepts and what is written back. The acceptance
 * tables go through Outcome, which reads a value and serialises it again, turning a value, a null
 * or a JsonException into text that a table can hold. Other checks call Deserialize directly to
 * look at the value, the message or the path.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

using namespace Platform::Json;
using Platform::Runtime::FormatException;

namespace {
// A kind with a text form, as identifiers and dates have.
struct Day {
  int year = 0, month = 0, day = 0;
  // The length test comes first because the widths given to sscanf are upper limits: "2019-5-13"
  // would scan to three numbers, but it has 9 characters and is refused. The view is copied into a
  // string since sscanf needs a terminating zero.
  static Day Parse(std::string_view text) {
    Day d;
    if (text.size() != 10 || std::sscanf(std::string(text).c_str(), "%4d-%2d-%2d", &d.year, &d.month, &d.day) != 3 ||
        d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) {
      throw FormatException("not a date");
    }
    return d;
  }
  std::string ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
  }
  friend bool operator==(const Day&, const Day&) = default;
};

// The gap between 0 and 7 shows that the number itself is stored, not the enumerator's position.
enum class Shade : std::int32_t { Light = 0, Dark = 7 };

// Gives "none" for null, "fails" for a JsonException, and otherwise the value written back as
// JSON, so a text result keeps its quotes. Other exceptions are not caught and fail the test.
template <class T>
std::string Outcome(std::string_view json) {
  try {
    auto value = Deserialize<T>(json);
    if (!value) return "none";
    return Serialize(*value);
  } catch (const JsonException& error) {
    return "fails";
  }
}
}  // namespace

TEST(CodecTest, ScalarsAcceptOnlyValuesThatFit) {
  struct Case {
    std::string_view json;
    std::string int32, uint8, int64, float32, float64, boolean, text;
  };
  // The large numbers lie just past a limit: 256 for uint8, 2147483648 (2^31) for int32 and
  // 9223372036854775808 (2^63) for int64, while 1e39 exceeds float's maximum of about 3.4e38 and
  // 1e400 exceeds double's.
  const Case cases[] = {
      {"3", "3", "3", "3", "3", "3", "fails", "fails"},
      {"3.0", "3", "3", "3", "3", "3", "fails", "fails"},
      {"-0", "0", "0", "0", "0", "0", "fails", "fails"},
      {"2.9", "fails", "fails", "fails", "2.9", "2.9", "fails", "fails"},
      {"-1", "-1", "fails", "-1", "-1", "-1", "fails", "fails"},
      {"256", "256", "fails", "256", "256", "256", "fails", "fails"},
      {"2147483648", "fails", "fails", "2147483648", "2147483648", "2147483648", "fails", "fails"},
      {"9223372036854775808", "fails", "fails", "fails", "9.223372e+18", "9223372036854775808", "fails", "fails"},
      {"1e39", "fails", "fails", "fails", "fails", "1e+39", "fails", "fails"},
      {"1e400", "fails", "fails", "fails", "fails", "fails", "fails", "fails"},
      {"\"3\"", "fails", "fails", "fails", "fails", "fails", "fails", "\"3\""},
      {"true", "fails", "fails", "fails", "fails", "fails", "true", "fails"},
      {"[1]", "fails", "fails", "fails", "fails", "fails", "fails", "fails"},
      {"{}", "fails", "fails", "fails", "fails", "fails", "fails", "fails"},
      {"null", "none", "none", "none", "none", "none", "none", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Outcome<std::int32_t>(c.json), c.int32);
    EXPECT_EQ(Outcome<std::uint8_t>(c.json), c.uint8);
    EXPECT_EQ(Outcome<std::int64_t>(c.json), c.int64);
    EXPECT_EQ(Outcome<float>(c.json), c.float32);
    EXPECT_EQ(Outcome<double>(c.json), c.float64);
    EXPECT_EQ(Outcome<bool>(c.json), c.boolean);
    EXPECT_EQ(Outcome<std::string>(c.json), c.text);
  }
}

// An integer member takes a number only when its exact decimal value is an integer in range, however
// it is written; a double would round these.
TEST(CodecTest, IntegersAreReadFromTheExactText) {
  struct Case {
    std::string_view json;
    std::string int32, int64, uint64;
  };
  // Going through a double would change several rows: 9007199254740993 is 2^53 + 1 and would
  // become 9007199254740992, -9223372036854776832 would round to the int64 minimum,
  // 2147483647.0000001 would lose its fraction and 1e-400 would underflow to zero.
  const Case cases[] = {
      {"-9223372036854775808", "fails", "-9223372036854775808", "fails"},
      {"-9223372036854775808.0", "fails", "-9223372036854775808", "fails"},
      {"-9223372036854775809", "fails", "fails", "fails"},
      {"-9223372036854776832", "fails", "fails", "fails"},
      {"-9223372036854775809.0", "fails", "fails", "fails"},
      {"9223372036854775807.0", "fails", "9223372036854775807", "9223372036854775807"},
      {"18446744073709551615.0", "fails", "fails", "18446744073709551615"},
      {"18446744073709551616", "fails", "fails", "fails"},
      {"9007199254740993.0", "fails", "9007199254740993", "9007199254740993"},
      {"9007199254740993e0", "fails", "9007199254740993", "9007199254740993"},
      {"90071992547409930e-1", "fails", "9007199254740993", "9007199254740993"},
      {"2147483647.0000001", "fails", "fails", "fails"},
      {"2147483647.0000000", "2147483647", "2147483647", "2147483647"},
      {"2.147483647e9", "2147483647", "2147483647", "2147483647"},
      {"1e-400", "fails", "fails", "fails"},
      {"0e999999999999", "0", "0", "0"},
      {"-0.0", "0", "0", "0"},
      {"1e19", "fails", "fails", "10000000000000000000"},
      {"1e20", "fails", "fails", "fails"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Outcome<std::int32_t>(c.json), c.int32);
    EXPECT_EQ(Outcome<std::int64_t>(c.json), c.int64);
    EXPECT_EQ(Outcome<std::uint64_t>(c.json), c.uint64);
  }
}

TEST(CodecTest, NumbersThatDoNotReadSayWhyInOurWords) {
  struct Case {
    std::string_view json;
    std::string message;
  };
  const Case cases[] = {
      {"2147483647.0000001", "not an integer"},
      {"-9223372036854775809", "out of range"},
      {"1e400", "a number too large for a double"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Deserialize<std::int32_t>(c.json);
      FAIL() << "must not read";
    } catch (const JsonException& error) {
      EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
      EXPECT_EQ(error.Message().find("json.exception"), std::string::npos) << error.Message();
    }
  }
}

TEST(CodecTest, ListsOptionalsAndEnums) {
  // A plain string cannot hold null, so null becomes an empty string here; the optional element in
  // the next check keeps it.
  EXPECT_EQ(Outcome<std::vector<std::string>>(R"(["#FF000000", null, "a/b"])"), R"(["#FF000000","","a/b"])");
  EXPECT_EQ(Outcome<std::vector<std::optional<std::string>>>(R"(["x", null])"), R"(["x",null])");
  // An integer element has no such substitute, so null fails the whole list instead of becoming 0.
  EXPECT_EQ(Outcome<std::vector<std::int32_t>>("[1, null, 3]"), "fails");
  EXPECT_EQ(Outcome<std::vector<std::int32_t>>("{}"), "fails");
  EXPECT_EQ(Outcome<std::vector<std::vector<double>>>("[[1.5],[]]"), "[[1.5],[]]");
  EXPECT_EQ(Outcome<Shade>("7"), "7");
  EXPECT_EQ(Deserialize<Shade>("7"), Shade::Dark);
  EXPECT_EQ(Outcome<Shade>("\"Dark\""), "fails");
  // Raw elements keep different kinds of value, null included, as JSON text; only the spaces
  // between tokens are gone.
  EXPECT_EQ(Outcome<std::vector<RawJson>>(R"([1, "a", null, {"b": [true]}])"), R"([1,"a",null,{"b":[true]}])");
}

TEST(CodecTest, KindsWithATextFormReadThroughParse) {
  EXPECT_EQ(Deserialize<Day>(R"("2019-05-13")"), (Day{2019, 5, 13}));
  EXPECT_EQ(Serialize(Day{2019, 5, 13}), R"("2019-05-13")");
  try {
    // Parse throws FormatException, which must arrive as a JsonException carrying the zero-based
    // index of the bad element and the text that was refused.
    Deserialize<std::vector<Day>>(R"(["2019-05-13", "yesterday"])");
    FAIL() << "a text that Parse refuses must fail";
  } catch (const JsonException& error) {
    EXPECT_EQ(error.Path(), "[1]");
    EXPECT_NE(error.Message().find("yesterday"), std::string::npos);
  }
  // The digits are a JSON number here, not a text, so Day refuses them.
  EXPECT_EQ(Outcome<Day>("20190513"), "fails");
}
