/*
 * Feeds raw bytes to Document::Parse and checks the tree it returns or the JsonException it
 * throws, from encoding marks and malformed text to the nesting limit and member order. Inputs
 * with zero bytes are written as sv literals, which keep their full length where a plain C string
 * would end at the first zero.
 */
#include "platform/json/Document.h"

#include <gtest/gtest.h>

#include "platform/json/JsonException.h"

using namespace Platform::Json;
using namespace std::literals;

TEST(DocumentTest, ByteOrderMarksAreDetectedAndSkipped) {
  // {"a":"é"} in each encoding the reader recognises by its mark.
  const std::pair<const char*, std::string_view> cases[] = {
      {"UTF-8 without mark", "{\"a\":\"\xC3\xA9\"}"sv},
      {"UTF-8", "\xEF\xBB\xBF{\"a\":\"\xC3\xA9\"}"sv},
      {"UTF-16LE", "\xFF\xFE{\0\"\0a\0\"\0:\0\"\0\xE9\0\"\0}\0"sv},
      {"UTF-16BE", "\xFE\xFF\0{\0\"\0a\0\"\0:\0\"\0\xE9\0\"\0}"sv},
      {"UTF-32LE", "\xFF\xFE\0\0{\0\0\0\"\0\0\0a\0\0\0\"\0\0\0:\0\0\0\"\0\0\0\xE9\0\0\0\"\0\0\0}\0\0\0"sv},
      {"UTF-32BE", "\0\0\xFE\xFF\0\0\0{\0\0\0\"\0\0\0a\0\0\0\"\0\0\0:\0\0\0\"\0\0\0\xE9\0\0\0\"\0\0\0}"sv},
  };
  // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so matching the shorter one
  // alone cannot tell them apart.
  for (auto [name, bytes] : cases) {
    SCOPED_TRACE(name);
    auto document = Document::Parse(bytes);
    ASSERT_FALSE(document.IsEmpty());
    auto value = document.Root().Find("a");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->GetString(), "\xC3\xA9");
  }
}

TEST(DocumentTest, Utf16SurrogatePairsBecomeOneCharacter) {
  // "😀" (U+1F600) as the pair D83D DE00.
  auto document = Document::Parse("\xFF\xFE\"\0\x3D\xD8\x00\xDE\"\0"sv);
  // The pair combines as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four bytes in
  // UTF-8.
  EXPECT_EQ(document.Root().GetString(), "\xF0\x9F\x98\x80");
  EXPECT_THROW(Document::Parse("\xFF\xFE\"\0\x3D\xD8\"\0"sv), JsonException);  // a lone high surrogate
  EXPECT_THROW(Document::Parse("\xFF\xFE\"\0\""sv), JsonException);            // odd length
}

TEST(DocumentTest, EmptyTextIsAnEmptyDocumentAndBadTextFails) {
  for (std::string_view blank : {""sv, "  \r\n\t"sv, "\xEF\xBB\xBF"sv}) {
    EXPECT_TRUE(Document::Parse(blank).IsEmpty());
  }
  // A written null is a value, so this document has a root.
  EXPECT_TRUE(Document::Parse("null").Root().IsNull());
  for (std::string_view bad : {"{"sv, "{\"a\":1}x"sv, "{'a':1}"sv, "[1,]"sv, "// c\n1"sv, "\"\xC3\""sv, "tru"sv}) {
    EXPECT_THROW(Document::Parse(bad), JsonException) << bad;
  }
}

TEST(DocumentTest, NestingBeyondTheLimitIsRefusedNotOverflowed) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(Document::Parse(nested(Document::MaxDepth)));
  EXPECT_THROW(Document::Parse(nested(Document::MaxDepth + 1)), JsonException);
  // A parser that recursed for each bracket could run out of stack here, so the depth has to be
  // refused before that.
  EXPECT_THROW(Document::Parse(std::string(1000000, '[')), JsonException);
  // Brackets inside strings, escaped quotes included, do not count.
  std::string inString = "[\"\\\"" + std::string(500, '[') + "\"]";
  EXPECT_NO_THROW(Document::Parse(inString));
}

// The keys are out of alphabetical order so that a container that sorts them would be caught.
TEST(DocumentTest, MembersKeepDocumentOrder) {
  auto document = Document::Parse(R"({"z":1,"a":2,"m":3})");
  auto root = document.Root();
  ASSERT_EQ(root.MemberCount(), 3u);
  EXPECT_EQ(root.MemberAt(0).first, "z");
  EXPECT_EQ(root.MemberAt(1).first, "a");
  EXPECT_EQ(root.MemberAt(2).first, "m");
  EXPECT_EQ(root.ToJson(), R"({"z":1,"a":2,"m":3})");
}
