/*
 * Checks that numbers and bytes are appended to a string as hexadecimal of a fixed width, in
 * either letter case.
 */
#include "platform/runtime/Hex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Platform::Runtime::Hex;
using Platform::Runtime::HexCase;

TEST(HexTest, NumbersAreWrittenToTheirLowDigitsMostSignificantFirst) {
  struct Case {
    std::uint64_t value;
    int digits;
    HexCase letters;
    std::string text;
  };
  // The width both pads and cuts: 0xabc at six digits gains three zeros, while 0x1ff at two loses
  // its leading 1.
  const Case cases[] = {
      {0xabc, 6, HexCase::Lower, "000abc"},
      {0xcbf29ce484222325ull, 16, HexCase::Lower, "cbf29ce484222325"},
      {0xcbf29ce484222325ull, 16, HexCase::Upper, "CBF29CE484222325"},
      {0x1ff, 2, HexCase::Lower, "ff"},  // only the digits asked for
      {0, 8, HexCase::Lower, "00000000"},
      {0x5, 0, HexCase::Lower, ""},
  };
  for (const auto& c : cases) {
    // The "#" shows that text already in the string is kept.
    std::string text = "#";
    Hex::AppendNumber(text, c.value, c.digits, c.letters);
    EXPECT_EQ(text, "#" + c.text) << c.value;
  }
  std::string bytes;
  for (std::uint8_t b : {0x00, 0x0f, 0xa0, 0xff}) Hex::AppendByte(bytes, b, HexCase::Upper);
  EXPECT_EQ(bytes, "000FA0FF");
}
