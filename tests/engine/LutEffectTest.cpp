#include "engine/core/LutEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "KernelPictures.h"

using namespace Inkora;
using namespace Inkora::Testing;

namespace {

std::shared_ptr<CustomEffect> Lut(std::shared_ptr<Image> picture, std::shared_ptr<Image> table) {
  auto effect = EffectOn(LutEffect::Definition(), std::move(picture));
  effect->SetInput(1, std::move(table));
  return effect;
}

// Every grid point gets its own colour, unrelated to its neighbours.
std::array<int, 3> Scrambled(float r, float g, float b) {
  const auto i = static_cast<unsigned>(std::lround(r * 63 / 255) * 4096 + std::lround(g * 63 / 255) * 64 +
                                       std::lround(b * 63 / 255));
  const unsigned h = i * 2654435761u;
  return {int(h >> 24), int(h >> 16 & 255), int(h >> 8 & 255)};
}

}  // namespace

// Gradients, hard edges and translucent pixels (alpha 0 included) all come back byte for byte.
TEST(LutEffectTest, TheIdentityTableLeavesPicturesUnchanged) {
  for (const auto& picture : {Noise({64, 48}, 3), Scene({64, 48}), Noise({40, 40}, 9, false)}) {
    const auto effect = Lut(picture, IdentityLut());
    EXPECT_EQ(MaxDifference(Whole(*effect), PixelRegion{picture, {}, RectOf(*picture)}, RectOf(*picture)), 0);
  }
}

// A colour on a grid point takes that entry exactly, at the pixel's own alpha.
TEST(LutEffectTest, GridColoursTakeTheirEntry) {
  const auto table = LutTable(Scrambled);
  const std::vector<Bgra> pixels = {{0, 0, 0, 255},   {0, 0, 255, 255},   {255, 255, 255, 255},
                                    {85, 0, 170, 255}, {0, 128, 128, 128}, {0, 0, 0, 0}};
  const auto effect = Lut(BitmapOf(6, pixels), table);
  const PixelRegion out = Whole(*effect);
  for (int i = 0; i < 6; ++i) {
    const Bgra p = pixels[i];
    SCOPED_TRACE(i);
    if (p.a == 0) {
      EXPECT_EQ(At(out, i, 0), (Bgra{0, 0, 0, 0}));
      continue;
    }
    const auto straight = [&](int c) { return float(c) * 255 / float(p.a); };
    const auto entry = Scrambled(straight(p.r), straight(p.g), straight(p.b));
    const auto premultiplied = [&](int c) { return int(std::lround(c * p.a / 255.0)); };
    EXPECT_TRUE(Near(At(out, i, 0), Bgra{premultiplied(entry[2]), premultiplied(entry[1]), premultiplied(entry[0]), p.a}, 1))
        << At(out, i, 0);
  }
}

// Between grid points the result is blended, so a smooth table keeps gradients smooth.
TEST(LutEffectTest, ColoursBetweenGridPointsAreInterpolated) {
  const auto invert = LutTable([](float r, float g, float b) {
    return std::array<int, 3>{int(std::lround(255 - r)), int(std::lround(255 - g)), int(std::lround(255 - b))};
  });
  std::vector<Bgra> ramp;
  for (int v = 0; v < 256; ++v) ramp.push_back({v, v / 2, 255 - v, 255});
  const PixelRegion out = Whole(*Lut(BitmapOf(256, ramp), invert));
  for (int v = 0; v < 256; ++v) {
    EXPECT_TRUE(Near(At(out, v, 0), Bgra{255 - v, 255 - v / 2, v, 255}, 1)) << v << ": " << At(out, v, 0);
  }
}

TEST(LutEffectTest, RecoloursAPicture) {
  // Warm shadows, cool highlights, a little more contrast.
  const auto table = LutTable([](float r, float g, float b) {
    const auto curve = [](float v) { return 255 / (1 + std::exp(-(v - 128) / 40)); };
    return std::array<int, 3>{int(std::lround(std::min(255.0f, curve(r) + 20 - r / 10))), int(std::lround(curve(g))),
                              int(std::lround(std::min(255.0f, curve(b) * 0.8f + b / 5)))};
  });
  const auto picture = Scene({48, 32});
  EXPECT_TRUE(MatchesGolden(*Rendered(*Lut(picture, table), RectOf(*picture)), "lut_recolour"));
}

// Without a whole 64 × 4096 table nothing can be looked up: the picture passes unchanged
// instead of being read past the table's end.
TEST(LutEffectTest, AMissingOrShortTableLeavesThePictureUnchanged) {
  const auto picture = Scene({32, 24});
  const PixelRegion original{picture, {}, RectOf(*picture)};
  for (const auto& table : {std::shared_ptr<Bitmap>(), Noise({64, 4095}, 1, false), Noise({63, 4096}, 1, false)}) {
    EXPECT_EQ(MaxDifference(Whole(*Lut(picture, table)), original, RectOf(*picture)), 0);
  }
}
