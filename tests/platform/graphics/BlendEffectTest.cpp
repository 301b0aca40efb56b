/*
 * Checks the blend modes from two sides: the whole effect against a table of expected pixels, and
 * the fast row kernels against plain reference ones. Blend wires a backdrop and a source into an
 * effect, and Whole renders it for reading. InSinglePrecision sets the tolerance for both
 * comparisons, so a mode has the same allowance in each. Dissolve has no fixed pixel per input and
 * gets a statistical test, while the last test covers inputs that don't overlap.
 */
#include "platform/graphics/BlendEffect.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "EffectPictures.h"
#include "platform/graphics/AffineTransform2DEffect.h"
#include "platform/graphics/detail/BlendKernels.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// Backdrop and source pixels (premultiplied B, G, R, A): opaque pairs, translucent pairs, a
// transparent source, a transparent backdrop, a bright source.
const std::vector<Bgra> kBackdrop = {{40, 120, 200, 255}, {20, 60, 100, 128}, {255, 128, 0, 255},
                                     {0, 0, 0, 0},        {10, 200, 250, 255}, {60, 30, 90, 200}};
const std::vector<Bgra> kSource = {{180, 60, 30, 255}, {90, 30, 15, 128},    {0, 0, 0, 0},
                                   {64, 32, 16, 64},   {200, 200, 200, 200}, {100, 0, 50, 100}};

// One mode with its premultiplied result for each pair in kBackdrop and kSource. For Multiply the
// first pixel's blue is 40 × 180 / 255 = 28.2, so 28. The second pair is translucent: its alpha is
// 128 + 128 - 128 × 128 / 255 = 191.75, so 192, and its blue adds the uncovered parts, (90 + 20) ×
// 127 / 255 + 90 × 20 / 255 = 61.8, so 62. The third and fourth pairs, with one side transparent,
// give the other side unchanged in every row.
struct Row {
  BlendMode mode;
  std::vector<Bgra> expected;
};

// Worked out independently from the W3C formulas (and the photo editors' definitions for the
// modes the W3C text lacks), in double precision, rounded to nearest: written by
// blend_expected.py beside this file.
const Row kExpected[] = {
    {BlendMode::Multiply, {{28, 28, 24, 255}, {62, 52, 63, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {10, 200, 250, 255}, {82, 18, 83, 222}}},
    {BlendMode::Screen, {{192, 152, 206, 255}, {103, 83, 109, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 30, 122, 222}}},
    {BlendMode::Darken, {{40, 60, 30, 255}, {65, 60, 65, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {10, 200, 250, 255}, {82, 18, 101, 222}}},
    {BlendMode::Lighten, {{180, 120, 200, 255}, {100, 75, 107, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 30, 105, 222}}},
    {BlendMode::ColorBurn, {{0, 0, 0, 255}, {55, 45, 57, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {10, 200, 250, 255}, {82, 18, 65, 222}}},
    {BlendMode::LinearBurn, {{0, 0, 0, 255}, {55, 45, 57, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {10, 200, 250, 255}, {82, 18, 65, 222}}},
    {BlendMode::DarkerColor, {{180, 60, 30, 255}, {100, 60, 65, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {10, 200, 250, 255}, {82, 30, 101, 222}}},
    {BlendMode::LighterColor, {{40, 120, 200, 255}, {65, 75, 107, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 18, 105, 222}}},
    {BlendMode::ColorDodge, {{136, 157, 227, 255}, {89, 84, 114, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 30, 136, 222}}},
    {BlendMode::LinearDodge, {{220, 180, 230, 255}, {110, 90, 115, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 30, 140, 222}}},
    {BlendMode::Overlay, {{56, 56, 158, 255}, {69, 59, 97, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {18, 243, 254, 255}, {105, 18, 101, 222}}},
    {BlendMode::SoftLight, {{65, 86, 167, 255}, {71, 66, 99, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {30, 220, 252, 255}, {101, 20, 101, 222}}},
    {BlendMode::HardLight, {{129, 56, 47, 255}, {87, 59, 69, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 18, 101, 222}}},
    {BlendMode::VividLight, {{68, 0, 21, 255}, {72, 45, 62, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 18, 101, 222}}},
    {BlendMode::LinearLight, {{145, 0, 5, 255}, {91, 45, 58, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 18, 101, 222}}},
    {BlendMode::PinLight, {{105, 120, 60, 255}, {81, 75, 72, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 18, 101, 222}}},
    {BlendMode::HardMix, {{0, 0, 0, 255}, {55, 45, 57, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {136, 18, 65, 222}}},
    {BlendMode::Difference, {{140, 60, 170, 255}, {90, 60, 100, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {194, 86, 58, 255}, {113, 30, 69, 222}}},
    {BlendMode::Exclusion, {{164, 124, 183, 255}, {96, 76, 103, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {194, 86, 58, 255}, {113, 30, 105, 222}}},
    {BlendMode::Hue, {{255, 131, 100, 255}, {119, 78, 82, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {154, 195, 206, 255}, {96, 32, 91, 222}}},
    {BlendMode::Saturation, {{46, 121, 196, 255}, {66, 75, 106, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {154, 195, 206, 255}, {86, 18, 122, 222}}},
    {BlendMode::Color, {{251, 131, 101, 255}, {118, 78, 83, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {154, 195, 206, 255}, {135, 18, 104, 222}}},
    {BlendMode::Luminosity, {{0, 54, 108, 255}, {55, 58, 84, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {202, 243, 254, 255}, {82, 30, 101, 222}}},
    {BlendMode::Subtract, {{0, 60, 170, 255}, {55, 60, 100, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {2, 43, 54, 255}, {58, 30, 65, 222}}},
    {BlendMode::Division, {{57, 255, 255, 255}, {69, 109, 122, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {10, 200, 250, 255}, {82, 97, 136, 222}}},
};

// Modes whose kernel divides or takes roots in single precision: within 1 level of the double
// result. The others are computed in integers and match it exactly.
bool InSinglePrecision(BlendMode mode) {
  // Built once, on the first call. A mode missing here must match exactly in both tests.
  static const std::set<BlendMode> modes = {
      BlendMode::ColorBurn,  BlendMode::ColorDodge, BlendMode::SoftLight,  BlendMode::VividLight,
      BlendMode::Division,   BlendMode::Hue,        BlendMode::Saturation, BlendMode::Color,
      BlendMode::Luminosity, BlendMode::DarkerColor, BlendMode::LighterColor};
  return modes.contains(mode);
}

// Input 0 is the backdrop and input 1 the source. The order matters for modes such as Subtract,
// where a green of 120 minus 60 gives 60, but the reverse would stop at 0.
std::shared_ptr<BlendEffect> Blend(BlendMode mode, std::shared_ptr<Image> backdrop, std::shared_ptr<Image> source) {
  auto blend = BlendEffect::Create();
  blend->Mode(mode);
  blend->SetInput(0, std::move(backdrop));
  blend->SetInput(1, std::move(source));
  return blend;
}

}  // namespace

TEST(BlendEffectTest, EveryModeGivesTheFormulasPixels) {
  const auto backdrop = BitmapOf(6, kBackdrop), source = BitmapOf(6, kSource);
  // Every mode has a row except Dissolve, so adding a mode without expected pixels fails here.
  ASSERT_EQ(std::size(kExpected), std::size_t{BlendModeCount - 1});
  for (const Row& row : kExpected) {
    const PixelRegion out = Whole(*Blend(row.mode, backdrop, source));
    const int tolerance = InSinglePrecision(row.mode) ? 1 : 0;
    for (int x = 0; x < 6; ++x) {
      EXPECT_TRUE(Near(At(out, x, 0), row.expected[x], tolerance))
          << "mode " << static_cast<int>(row.mode) << " pixel " << x << ": " << At(out, x, 0) << " vs "
          << row.expected[x];
    }
  }
}

TEST(BlendEffectTest, TheDefaultModeIsMultiplyAndUnknownModesAreRefused) {
  auto blend = BlendEffect::Create();
  EXPECT_EQ(blend->Mode(), BlendMode::Multiply);
  // The table's 25 modes and Dissolve make 26, so 26 is the first value past the end. A refused
  // value must leave the mode as it was, which the last check confirms.
  EXPECT_EQ(CodeOf([&] { blend->Mode(static_cast<BlendMode>(26)); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { blend->Mode(static_cast<BlendMode>(-2)); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(blend->Mode(), BlendMode::Multiply);
}

// Premultiplied pixels where the blend functions jump: alpha 0 or 255, channels at 0 or at
// their alpha (a straight 0 or 1), and anything in between.
std::vector<std::uint8_t> EdgyPixels(std::size_t count, std::uint32_t seed) {
  // The generator's sequence is fixed by the standard, so a seed gives the same pixels in each run
  // and a failure can be repeated.
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(4 * count);
  for (std::size_t i = 0; i < count; ++i) {
    const int pick = static_cast<int>(random() % 4);
    // About a quarter of the pixels are transparent and a quarter opaque; the rest take any alpha.
    const int a = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<int>(random() % 256);
    for (int c = 0; c < 3; ++c) {
      const int kind = static_cast<int>(random() % 3);
      // No channel may exceed alpha, or the pixel would not be valid premultiplied colour. For
      // alpha 100 the channel is 0, 100 or something from 0 to 100; for alpha 0 the remainder by 1
      // is 0.
      bytes[4 * i + c] = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? a : static_cast<int>(random() % (a + 1)));
    }
    bytes[4 * i + 3] = static_cast<std::uint8_t>(a);
  }
  return bytes;
}

// At every level of vector kernels; a row of an odd length runs the last, partial group too.
TEST(BlendEffectTest, FastKernelsMatchThePlainOnes) {
  // 4099 is 4096 + 3, so vector groups of 4, 8 or 16 pixels leave three over.
  constexpr std::int32_t kCount = 4099;
  // Different seeds make the two rows independent, so that edge values on one side meet all kinds
  // of values on the other.
  const std::vector<std::uint8_t> backdrop = EdgyPixels(kCount, 1), source = EdgyPixels(kCount, 2);
  std::vector<std::uint8_t> fast(4 * kCount), plain(4 * kCount);
  for (const detail::SimdLevel level : SimdLevels()) {
    // The cap is a named local, so it lasts for the whole pass over the modes at this level.
    const SimdLevelCap cap(level);
    // Dissolve is included here: both kernels get the same last two arguments and must agree on
    // each pixel.
    for (int m = 0; m < BlendModeCount; ++m) {
      const auto mode = static_cast<BlendMode>(m);
      detail::BlendRow(mode, backdrop.data(), source.data(), fast.data(), kCount, 5, 3);
      detail::BlendRowReference(mode, backdrop.data(), source.data(), plain.data(), kCount, 5, 3);
      const int tolerance = InSinglePrecision(mode) ? 1 : 0;
      for (std::size_t i = 0; i < fast.size(); ++i) {
        // The subtraction is done in int, so it can go negative before abs. In the message, i / 4
        // * 4 + 3 finds the alpha of the same pixel: byte 10 belongs to pixel 2, whose alpha is
        // byte 11.
        ASSERT_LE(std::abs(fast[i] - plain[i]), tolerance)
            << "level " << static_cast<int>(level) << " mode " << m << " pixel " << i / 4 << " channel " << i % 4
            << ": backdrop " << int(backdrop[i]) << "/" << int(backdrop[i / 4 * 4 + 3]) << ", source "
            << int(source[i]) << "/" << int(source[i / 4 * 4 + 3]);
      }
    }
  }
}

TEST(BlendEffectTest, DissolveShowsTheOpaqueSourceWithItsAlphaAsTheOddsAndRepeats) {
  constexpr std::uint32_t kSide = 64;
  // Premultiplied by 128, this is the same straight colour as opaque below: 40 × 255 / 128 is
  // 79.7, so 80, and likewise 40 and 120.
  const std::vector<Bgra> half(kSide * kSide, Bgra{40, 20, 60, 128});
  const std::vector<Bgra> opaque(kSide * kSide, Bgra{80, 40, 120, 255}), clear(kSide * kSide, Bgra{});
  const auto backdrops = BitmapOf(kSide, std::vector<Bgra>(kSide * kSide, Bgra{10, 20, 30, 255}));
  // Renders the blend and counts the pixels equal to taken. All others must be the untouched
  // backdrop, so a mixture of the two colours fails.
  const auto count = [&](const std::vector<Bgra>& source, Bgra taken) {
    const auto blend = Blend(BlendMode::Dissolve, backdrops, BitmapOf(kSide, source));
    const PixelRegion out = Whole(*blend);
    int n = 0;
    for (std::int32_t y = 0; y < std::int32_t(kSide); ++y) {
      for (std::int32_t x = 0; x < std::int32_t(kSide); ++x) {
        const Bgra p = At(out, x, y);
        if (p == taken) {
          ++n;
        } else {
          EXPECT_EQ(p, (Bgra{10, 20, 30, 255}));
        }
      }
    }
    return n;
  };
  EXPECT_EQ(count(opaque, {80, 40, 120, 255}), int(kSide * kSide));
  // A clear source is not picked anywhere: no pixel is transparent, and each one passes the
  // backdrop check.
  EXPECT_EQ(count(clear, {}), 0);
  // The source's straight colour, opaque, at about half of the pixels.
  const int taken = count(half, {80, 40, 120, 255});
  // The expected count is 4096 × 128 / 255, about 2056. Independent picks would have a standard
  // deviation of 32, so the bounds lie more than seven deviations away on either side.
  EXPECT_GT(taken, 1800);
  EXPECT_LT(taken, 2300);
  // Rendering again must take the same number of pixels, so the choice can't come from a generator
  // that runs on between renders.
  EXPECT_EQ(count(half, {80, 40, 120, 255}), taken);
}

TEST(BlendEffectTest, TheOutputCoversBothInputs) {
  const auto backdrop = BitmapOf(2, {{0, 0, 255, 255}, {0, 0, 255, 255}});
  auto moved = AffineTransform2DEffect::Create();
  moved->SetInput(0, BitmapOf(2, {{255, 0, 0, 255}, {255, 0, 0, 255}}));
  moved->TransformMatrix(Matrix3x2::Translation(3, 1));
  const auto blend = Blend(BlendMode::Screen, backdrop, moved);
  // The source moves from {0, 0, 2, 1} to {3, 1, 5, 2}, and the result is the smallest rectangle
  // around both inputs. Inside it, a place that an input doesn't cover counts as transparent
  // there, which leaves the other input's pixel unchanged.
  EXPECT_EQ(blend->OutputBounds({}), (RectI{0, 0, 5, 2}));
  const PixelRegion out = Whole(*blend);
  EXPECT_EQ(At(out, 0, 0), (Bgra{0, 0, 255, 255}));  // backdrop alone
  EXPECT_EQ(At(out, 2, 0), (Bgra{}));                // neither
  EXPECT_EQ(At(out, 4, 1), (Bgra{255, 0, 0, 255}));  // source alone
}
