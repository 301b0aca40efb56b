/*
 * Drives the JSON writer directly and compares the exact text it builds. Begin, Key, value and End
 * calls append to one buffer, with the writer supplying commas and colons, and Take hands the text
 * over. Input with no valid JSON form has to throw JsonException.
 */
#include "platform/json/Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/json/JsonException.h"

using namespace Platform::Json;

namespace {
std::string Quote(std::string_view text, Writer::Slashes slashes = Writer::Slashes::Plain) {
  Writer writer(slashes);
  writer.String(text);
  return writer.Take();
}
}  // namespace

TEST(WriterTest, StringsAreEscapedAsJsonRequires) {
  // The row with a zero byte states its length, since a view made from a plain literal would stop
  // at that byte. The byte 0x7f stays as it is, because JSON demands escapes only below 0x20 and
  // for the quote and the backslash.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string_view("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
      {"\x7f", "\"\x7f\""},
      {"caf\xC3\xA9 \xE4\xB8\x96 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE4\xB8\x96 \xF0\x9F\x98\x80\""},
      {"a/b", R"("a/b")"},
  };
  for (auto [text, expected] : cases) EXPECT_EQ(Quote(text), expected);
  EXPECT_EQ(Quote("http://x/y", Writer::Slashes::Escaped), R"("http:\/\/x\/y")");
}

TEST(WriterTest, InvalidUtf8IsRefused) {
  for (std::string_view bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xE4\xB8"}) {
    EXPECT_THROW(Quote(bad), JsonException);
  }
}

TEST(WriterTest, CompactStructureAndNumbers) {
  Writer writer;
  writer.BeginObject();
  writer.Key("a");
  writer.BeginArray();
  writer.Integer(-3);
  writer.Unsigned(18446744073709551615u);
  // A float is written with the digits its own precision needs; widened to double first, 2.9f
  // would come out as 2.9000000953674316.
  writer.Number(2.9f);
  writer.Number(0.1);
  writer.Number(1e21);
  writer.Bool(true);
  writer.Null();
  writer.BeginObject();
  writer.EndObject();
  writer.BeginArray();
  writer.EndArray();
  writer.EndArray();
  writer.Key("b");
  // Raw text is compacted on its way in: spaces between tokens go, while the contents of strings
  // stay.
  writer.Raw(" { \"u\" : [ 1 , \"x/y\" ] } ");
  writer.EndObject();
  EXPECT_EQ(writer.Take(), R"({"a":[-3,18446744073709551615,2.9,0.1,1e+21,true,null,{},[]],"b":{"u":[1,"x/y"]}})");
}

TEST(WriterTest, NumbersWithoutJsonFormAndBadRawTextAreRefused) {
  Writer writer;
  EXPECT_THROW(writer.Number(std::nan("")), JsonException);
  EXPECT_THROW(writer.Number(std::numeric_limits<float>::infinity()), JsonException);
  EXPECT_THROW(writer.Raw("{"), JsonException);
  EXPECT_THROW(writer.Raw(""), JsonException);
  // A refused call must leave nothing behind, so after four failures the buffer is still empty.
  EXPECT_EQ(writer.Text(), "");

  Writer escaped(Writer::Slashes::Escaped);
  // Raw text also follows the slash setting: the slash that is already escaped is not escaped
  // twice, and the bare one gains its backslash.
  escaped.Raw(R"(["a\/b","c/d"])");
  EXPECT_EQ(escaped.Take(), R"(["a\/b","c\/d"])");
}
