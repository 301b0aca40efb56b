/*
 * Checks the text form, parsing, random creation and ordering of Guid. Parse and TryParse take the
 * same inputs and differ in how they refuse: one throws, the other gives an empty optional.
 * ToString and Parse have to be inverses, which the random and ordering tests rely on.
 */
#include "platform/security/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "platform/runtime/Exceptions.h"

using namespace Platform::Security;
using Platform::Runtime::FormatException;

TEST(GuidTest, TextFormIsLowerCaseGroupsOfEightFourFourFourTwelve) {
  // The bytes appear in the text in array order, with no swapping inside the first three groups:
  // 0x01, 0x23, 0x45, 0x67 gives "01234567".
  Guid guid(Guid::Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10});
  EXPECT_EQ(guid.ToString(), "01234567-89ab-cdef-fedc-ba9876543210");
  EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(Guid::Empty().IsEmpty());
  EXPECT_FALSE(guid.IsEmpty());
}

TEST(GuidTest, ParsesItsFormsAndRefusesOthers) {
  const Guid expected = Guid::Parse("01234567-89ab-cdef-fedc-ba9876543210");
  for (const char* text : {"01234567-89AB-CDEF-FEDC-BA9876543210", "{01234567-89ab-cdef-fedc-ba9876543210}",
                           "0123456789abcdeffedcba9876543210"}) {
    EXPECT_EQ(Guid::Parse(text), expected) << text;
  }
  using namespace std::literals;
  // The sv suffix keeps the length, so the text with a NUL inside arrives whole; a char pointer
  // would end at the NUL. That literal is split before "1" because "\01" would be read as one
  // octal escape. Several cases have the right length and one wrong character, so a length check
  // alone does not refuse them.
  for (std::string_view text : {""sv, "01234567-89ab-cdef-fedc-ba987654321"sv, "01234567-89ab-cdef-fedc-ba98765432100"sv,
                                "01234567x89ab-cdef-fedc-ba9876543210"sv, "0123456g-89ab-cdef-fedc-ba9876543210"sv,
                                "{01234567-89ab-cdef-fedc-ba9876543210"sv, " 01234567-89ab-cdef-fedc-ba9876543210"sv,
                                "0123456789abcdeffedcba987654321-"sv, "01234567-89ab-cdef-fedc-ba98765432\0" "1"sv,
                                "01234567-89ab-cdef-fedc-ba98765+3210"sv}) {
    EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
    EXPECT_THROW(Guid::Parse(text), FormatException) << text;
  }
}

TEST(GuidTest, NewGuidsAreRandomVersionFourAndRoundTripThroughText) {
  // The ordered set relies on operator<, the unordered one on the hash and equality, so 100
  // entries in both show that distinct values stay distinct under either.
  std::set<Guid> ordered;
  std::unordered_set<Guid> hashed;
  for (int i = 0; i < 100; ++i) {
    Guid guid = Guid::NewGuid();
    EXPECT_EQ(guid.ToBytes()[6] >> 4, 4);           // version 4
    EXPECT_EQ(guid.ToBytes()[8] & 0xC0, 0x80);      // RFC 4122 variant
    EXPECT_EQ(Guid::Parse(guid.ToString()), guid);
    ordered.insert(guid);
    hashed.insert(guid);
  }
  EXPECT_EQ(ordered.size(), 100u);
  EXPECT_EQ(hashed.size(), 100u);
}

TEST(GuidTest, OrderingFollowsTheText) {
  std::vector<std::string> texts = {"ffffffff-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000001",
                                    "0000000a-0000-0000-0000-000000000000", "00000000-0000-0000-0001-000000000000"};
  std::vector<Guid> guids;
  for (const auto& t : texts) guids.push_back(Guid::Parse(t));
  // Lower-case hex digits sort as text in the order of their values, so sorting the strings and
  // sorting the Guids has to give the same sequence.
  std::sort(texts.begin(), texts.end());
  std::sort(guids.begin(), guids.end());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(guids[i].ToString(), texts[i]);
  EXPECT_LT(Guid::Empty(), guids[0]);
}
