#include "engine/core/SobelEffect.h"

#include <gtest/gtest.h>

#include "KernelPictures.h"

using namespace Inkora;
using namespace Inkora::Testing;

namespace {

Bgra Grey(int v) { return {v, v, v, 255}; }

}  // namespace

// A flat picture has no edges, not even at its frame; a step from black to white reads 255 on
// both sides of it, in either direction, and nothing one pixel further.
TEST(SobelEffectTest, StepsAreFullEdgesAndFlatPartsNone) {
  const SizeU size{16, 12};
  const PixelRegion flat = Whole(*EffectOn(SobelEffect::Definition(), Painted(size, [](auto, auto) { return Grey(90); })));
  for (std::int32_t y = 0; y < 12; ++y) {
    for (std::int32_t x = 0; x < 16; ++x) ASSERT_EQ(At(flat, x, y), Grey(0)) << x << "," << y;
  }
  const PixelRegion vertical = Whole(*EffectOn(SobelEffect::Definition(), Painted(size, [](std::uint32_t x, auto) {
                                                 return Grey(x < 8 ? 0 : 255);
                                               })));
  const PixelRegion horizontal = Whole(*EffectOn(SobelEffect::Definition(), Painted(size, [](auto, std::uint32_t y) {
                                                   return Grey(y < 6 ? 255 : 0);
                                                 })));
  for (std::int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(At(vertical, 6, i), Grey(0));
    EXPECT_EQ(At(vertical, 7, i), Grey(255));
    EXPECT_EQ(At(vertical, 8, i), Grey(255));
    EXPECT_EQ(At(vertical, 9, i), Grey(0));
    EXPECT_EQ(At(horizontal, i, 5), Grey(255));
    EXPECT_EQ(At(horizontal, i, 7), Grey(0));
  }
}

// Transparent counts as black: the outline of a cut-out is an edge.
TEST(SobelEffectTest, TheOutlineOfACutOutIsAnEdge) {
  const auto cutOut = Painted({12, 12}, [](std::uint32_t x, std::uint32_t y) {
    return x >= 4 && x < 8 && y >= 4 && y < 8 ? Grey(255) : Bgra{0, 0, 0, 0};
  });
  const PixelRegion out = Whole(*EffectOn(SobelEffect::Definition(), cutOut));
  EXPECT_EQ(At(out, 0, 0), Grey(0));
  EXPECT_GT(At(out, 3, 5).r, 200);
  EXPECT_GT(At(out, 5, 8).r, 200);
  EXPECT_EQ(At(out, 5, 5), Grey(0));
}

// A part of the output asked for alone is the same as that part of the whole: the kernel asks
// for the row and column around it.
TEST(SobelEffectTest, APartEqualsThatPartOfTheWhole) {
  const auto picture = Scene({48, 32});
  const PixelRegion whole = Whole(*EffectOn(SobelEffect::Definition(), picture));
  const RectI part{17, 9, 30, 21};
  const PixelRegion alone = EffectOn(SobelEffect::Definition(), picture)->Evaluate(part, {});
  EXPECT_EQ(MaxDifference(whole, alone, part), 0);
}

TEST(SobelEffectTest, MapsTheEdgesOfAPicture) {
  const auto picture = Scene({48, 32});
  EXPECT_TRUE(MatchesGolden(*Rendered(*EffectOn(SobelEffect::Definition(), picture), RectOf(*picture)), "sobel_edges"));
}
