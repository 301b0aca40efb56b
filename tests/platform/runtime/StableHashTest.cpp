#include "platform/runtime/StableHash.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using Platform::Runtime::StableHash;

// Names made from the hash are found again by a later process, so the values are pinned.
TEST(StableHashTest, TextsHashToTheFixedFnv1aValues) {
  EXPECT_EQ(StableHash::Text(""), "cbf29ce484222325");
  EXPECT_EQ(StableHash::Text("a"), "af63dc4c8601ec8c");
  EXPECT_EQ(StableHash::Text("foobar"), "85944171f73967e8");
  EXPECT_NE(StableHash::Of("/tmp/a"), StableHash::Of("/tmp/b"));
}

TEST(StableHashTest, BytesAndTheTextOfTheSameBytesHashAlike) {
  const std::array<std::uint8_t, 3> bytes{0xC3, 0xA4, 0x00};  // past ASCII and a zero byte
  EXPECT_EQ(StableHash::Of(bytes), StableHash::Of(std::string_view("\xC3\xA4\0", 3)));
}
