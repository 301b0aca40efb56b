/*
 * Checks what Regex matches and when it gives up: a text over the length limit or a search over
 * the step limit ends as no match, while a pattern that can't be compiled throws. Patterns are
 * used both through the static IsMatch and through compiled objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/globalization/Regex.h"
#include "platform/runtime/Exceptions.h"

using Platform::Globalization::Regex;

namespace {

constexpr const char* kEmail = R"(^\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)";

TEST(RegexTest, WordClassIsUnicodeAndAMatchIsFoundAnywhereUnlessAnchored) {
  struct Row {
    const char* text;
    const char* pattern;
    bool match;
  };
  // The two rows with an accented name differ only in the class: \w takes é, but the range A-Z a-z
  // does not. Matching is case-sensitive.
  for (const auto& row : {
           Row{"zoë@exämple.de", kEmail, true},
           Row{"anna@example.com", kEmail, true},
           Row{"anna@example", kEmail, false},
           Row{"an na@example.com", kEmail, false},
           Row{"say hello there", "hello", true},
           Row{"say hello there", "^hello", false},
           Row{"Hello", "hello", false},
           Row{"émile", "^[A-Za-z0-9_-]{3,20}$", false},
           Row{"émile", R"(^\w{3,20}$)", true},
       }) {
    EXPECT_EQ(Regex::IsMatch(row.text, row.pattern), row.match) << row.text << " ~ " << row.pattern;
  }
}

TEST(RegexTest, TextOverTheLengthLimitIsNotMatchedCountedInCharacters) {
  Regex any("a");
  std::string ascii(Regex::MaxTextLength, 'a');
  EXPECT_TRUE(any.IsMatch(ascii));
  EXPECT_FALSE(any.IsMatch(ascii + "a"));
  // 2,048 two-byte letters are 4,096 bytes, and still within the limit.
  std::string wide;
  // One place is left for the a that the pattern needs, so the first text has exactly the allowed
  // length and the second is one over.
  for (std::size_t i = 0; i < Regex::MaxTextLength - 1; ++i) wide += "é";
  EXPECT_TRUE(any.IsMatch(wide + "a"));
  EXPECT_FALSE(any.IsMatch(wide + "aa"));
}

TEST(RegexTest, AHostileTextEndsAsNoMatchWithinTheStepLimit) {
  // Nested quantifiers on a text that almost matches: exponential backtracking without a limit.
  std::string text(40, 'a');
  text += '!';
  // The 40 letters can be split into groups in 2^39 ways, and each split fails at the exclamation
  // mark.
  EXPECT_FALSE(Regex::IsMatch(text, "^(a+)+$"));
  std::string email = "a@";
  while (email.size() + 2 < Regex::MaxTextLength) email += "a.";
  email += "!";
  EXPECT_FALSE(Regex(kEmail).IsMatch(email));
}

TEST(RegexTest, APatternICUCannotCompileIsAnArgumentError) {
  EXPECT_THROW(Regex("(unclosed"), Platform::Runtime::ArgumentException);
}

}  // namespace
