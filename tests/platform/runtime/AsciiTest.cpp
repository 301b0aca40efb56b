// Runs under the Turkish process locale too, where the C library lower-cases "I" to a dotless "ı".
#include "platform/runtime/Ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace Ascii = Platform::Runtime::Ascii;

TEST(AsciiTest, CaseIsFoldedForAsciiLettersOnly) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const Case cases[] = {
      {"Content-Type", "content-type", true},
      {"TITLE", "title", true},  // no dotless i, whatever the locale
      {"file", "fil", false},
      {"", "", true},
      {"\xC3\x84", "\xC3\xA4", false},  // Ä and ä: bytes past ASCII compare as they are
      {"[", "{", false},                // 0x5B and 0x7B differ by the case bit but are no letters
      {"@", "`", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ascii::EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(Ascii::EqualsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
  EXPECT_EQ(Ascii::ToLower("ÄBC-IX"), "Äbc-ix");
  EXPECT_EQ(Ascii::ToUpper("straße i"), "STRAßE I");
}

TEST(AsciiTest, APrefixOrSuffixMatchesIgnoringCaseAndNeverReadsPastTheText) {
  EXPECT_TRUE(Ascii::StartsWithIgnoreCase("FILE:///tmp/a", "file:"));
  EXPECT_TRUE(Ascii::StartsWithIgnoreCase("Url(#a)", "url("));
  EXPECT_TRUE(Ascii::StartsWithIgnoreCase("abc", ""));
  EXPECT_FALSE(Ascii::StartsWithIgnoreCase("fil", "file:"));
  EXPECT_FALSE(Ascii::StartsWithIgnoreCase("xfile:", "file:"));

  EXPECT_TRUE(Ascii::EndsWithIgnoreCase("access_TOKEN", "token"));
  EXPECT_TRUE(Ascii::EndsWithIgnoreCase("abc", ""));
  EXPECT_FALSE(Ascii::EndsWithIgnoreCase("oken", "token"));
  EXPECT_FALSE(Ascii::EndsWithIgnoreCase("tokens", "token"));
}

TEST(AsciiTest, TrimTakesEveryAsciiBlankFromBothEnds) {
  EXPECT_EQ(Ascii::Trim(" \t\r\n\v\f value \f\v\n\r\t "), "value");
  EXPECT_EQ(Ascii::Trim("\xC2\xA0value"), "\xC2\xA0value");  // a no-break space is not ASCII
  EXPECT_EQ(Ascii::Trim(" \t "), "");
}
