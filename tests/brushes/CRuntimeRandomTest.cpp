/*
 * Pins a pseudo-random generator to the known sequence for seed 1, to exact repetition after
 * reseeding and to its value range. Seed and Next share one state between calls, so each test
 * seeds before it draws.
 */
#include "engine/brushes/CRuntimeRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Inkora {
namespace {

std::vector<std::int32_t> Draw(std::size_t n) {
  std::vector<std::int32_t> values;
  for (std::size_t i = 0; i < n; ++i) values.push_back(CRuntimeRandom::Next());
  return values;
}

TEST(CRuntimeRandomTest, SeedOneGivesTheRuntimesSequence) {
  CRuntimeRandom::Seed(1);
  EXPECT_EQ(Draw(5), (std::vector<std::int32_t>{41, 18467, 6334, 26500, 19169}));
}

TEST(CRuntimeRandomTest, ReseedingRepeatsAndOtherSeedsDiffer) {
  CRuntimeRandom::Seed(1);
  const auto first = Draw(100);
  CRuntimeRandom::Seed(1);
  EXPECT_EQ(Draw(100), first);
  // Seed 0: state becomes 2531011, whose high half is 38.
  CRuntimeRandom::Seed(0);
  EXPECT_EQ(CRuntimeRandom::Next(), 38);
}

TEST(CRuntimeRandomTest, ValuesStayInRangeOverTheWrap) {
  // From the largest 32-bit seed, the multiply and add overflow on the very first step.
  CRuntimeRandom::Seed(0xFFFFFFFFu);
  for (std::int32_t v : Draw(70000)) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, CRuntimeRandom::Max);
  }
}

}  // namespace
}  // namespace Inkora
