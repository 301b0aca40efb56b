#include "platform/security/CryptographicRandom.h"

#include <gtest/gtest.h>

#include <set>

using namespace Platform::Security;

TEST(CryptographicRandomTest, GivesTheCountAskedForAndDifferentBytesEachTime) {
  EXPECT_TRUE(CryptographicRandom::Generate(0).empty());
  std::set<std::vector<std::uint8_t>> draws;
  for (int i = 0; i < 16; ++i) {
    auto bytes = CryptographicRandom::Generate(32);
    ASSERT_EQ(bytes.size(), 32u);
    draws.insert(bytes);
  }
  EXPECT_EQ(draws.size(), 16u);

  // Fill covers the whole buffer: 4096 bytes left all zero would be a fault, not chance.
  std::vector<std::uint8_t> buffer(4096, 0);
  CryptographicRandom::Fill(buffer);
  EXPECT_NE(std::count(buffer.begin(), buffer.end(), 0), 4096);
  EXPECT_NE(std::count(buffer.begin() + 4064, buffer.end(), 0), 32);
}
