/*
 * Checks both directions of percent-encoding: which bytes are escaped for a given kept set and
 * space style, and which escapes are turned back.
 */
#include "platform/net/PercentEncoding.h"

#include <gtest/gtest.h>

#include <string>

using Platform::Net::PercentEncoding;

namespace {

TEST(PercentEncodingTest, EncodesEveryByteOutsideTheKeptSet) {
  struct Case {
    std::string text;
    std::string kept;
    PercentEncoding::Space space;
    std::string expected;
  };
  // Encoding goes byte by byte, so ı, which is C4 B1 in UTF-8, becomes %C4%B1. Letters pass even
  // when the kept set is empty.
  const Case cases[] = {
      {"a b/c?d=é~", "-_.~", PercentEncoding::Space::Percent, "a%20b%2Fc%3Fd%3D%C3%A9~"},
      {"a b~!*()'", "-_.!*()", PercentEncoding::Space::Plus, "a+b%7E!*()%27"},
      {"Iıİi", "", PercentEncoding::Space::Percent, "I%C4%B1%C4%B0i"},
      {std::string("\0\x7f\xff", 3), "", PercentEncoding::Space::Plus, "%00%7F%FF"},
      {"", "-", PercentEncoding::Space::Plus, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PercentEncoding::Encode(c.text, c.kept, c.space), c.expected);
    // Decode leaves a plus sign alone, so text encoded with Space::Plus cannot make the round
    // trip.
    if (c.space == PercentEncoding::Space::Percent) {
      EXPECT_EQ(PercentEncoding::Decode(c.expected), c.text);
    }
  }
}

TEST(PercentEncodingTest, DecodesOnlyCompleteEscapesOfEitherCase) {
  const std::pair<std::string, std::string> cases[] = {
      {"%41%4a%4A", "AJJ"}, {"100%", "100%"}, {"%4", "%4"}, {"%zz%", "%zz%"}, {"a+b", "a+b"}, {"%e2%82%ac", "€"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(PercentEncoding::Decode(text), expected) << text;
}

}  // namespace
