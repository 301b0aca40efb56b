/*
 * Checks that a list of mixed values survives being written to XML and read back, and that a
 * failure in either direction gives an empty result instead of an exception.
 */
#include "foundation/collection/ListStorage.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/security/Guid.h"

using Lumiva::Collection::ListStorage;
using Platform::Runtime::Value;

TEST(ListStorageTest, ListsReadBackWithTheirValuesAndTypes) {
  // XML parsers turn a literal CR LF into LF, so the carriage return survives only if it is
  // written escaped.
  std::vector<Value> texts = {std::string("a"), std::string(""), std::string("  spaced \r\n<&>\"'  "),
                              std::string("\xc3\xa9")};
  EXPECT_EQ(ListStorage::DeserializeXmlToList(ListStorage::SerializeListToXml(texts)), texts);

  std::vector<Value> mixed = {true, std::int8_t(-8), std::uint8_t(255), std::int16_t(-16), std::uint16_t(16),
                              -32, std::uint32_t(32), std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::uint64_t>::max(), 0.1f, 0.1, Value(),
                              Platform::Security::Guid::NewGuid()};
  auto back = ListStorage::DeserializeXmlToList(ListStorage::SerializeListToXml(mixed));
  ASSERT_EQ(back.size(), mixed.size());
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    EXPECT_EQ(back[i], mixed[i]) << i;
    // Equal values are not enough: an 8-bit -8 must not come back as an int.
    EXPECT_EQ(back[i].Type(), mixed[i].Type()) << i;
  }
  EXPECT_TRUE(ListStorage::DeserializeXmlToList(ListStorage::SerializeListToXml({})).empty());
  EXPECT_EQ(&ListStorage::Instance(), &ListStorage::Instance());
}

TEST(ListStorageTest, FailuresGiveAnEmptyTextOrAnEmptyList) {
  // One value that cannot be written voids the whole text, including the "a" before it.
  EXPECT_EQ(ListStorage::SerializeListToXml({std::string("a"), Value(std::vector<int>{1})}), "");
  // The last number is well formed but beyond the range of a 32-bit int.
  for (const char* text : {"", "<List><Item type=\"int\">1", "<Other/>",
                           "<List><Item type=\"int\">x</Item></List>", "<List><Item type=\"Widget\">1</Item></List>",
                           "<List><Item type=\"int\">99999999999</Item></List>"}) {
    EXPECT_TRUE(ListStorage::DeserializeXmlToList(text).empty()) << text;
  }
}
