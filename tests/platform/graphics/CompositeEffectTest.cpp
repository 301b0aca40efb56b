/*
 * Checks how images are composed into one, comparing output pixels with a table, with the plain
 * reference kernel and with bounds worked out by hand. Input 0 is the destination and input 1 the
 * source. Most tests build small bitmaps, set the mode and inputs, then render through Whole and
 * read pixels with At in the effect's own coordinates. The kernel test bypasses the effect and
 * calls the row functions directly, so a failure there points at the arithmetic rather than at
 * placement or bounds.
 */
#include "platform/graphics/CompositeEffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EffectPictures.h"
#include "platform/graphics/AffineTransform2DEffect.h"
#include "platform/graphics/detail/BlendKernels.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// Channels run blue, green, red, alpha and are premultiplied, so no colour channel exceeds its
// alpha. Together with the source row this pairs opaque, translucent and empty pixels: pixel 2 has
// an empty source, pixel 3 an empty destination.
const std::vector<Bgra> kDestination = {{40, 120, 200, 255}, {20, 60, 100, 128}, {255, 128, 0, 255},
                                        {0, 0, 0, 0},        {200, 200, 200, 200}};
const std::vector<Bgra> kCompositeSource = {{90, 30, 15, 128}, {64, 32, 16, 64}, {0, 0, 0, 0}, {64, 32, 16, 64}, {250, 10, 100, 255}};

struct CompositeRow {
  CompositeMode mode;
  // One result per column of the two rows above. SourceOver at pixel 0 gives blue 90 + 40 * 127 /
  // 255 = 109.9, so 110; Plus at pixel 4 saturates blue, 250 + 200, at 255.
  std::vector<Bgra> expected;
};

// Porter-Duff in exact integers, rounded to nearest.
const CompositeRow kCompositeExpected[] = {
    {CompositeMode::SourceOver, {{110, 90, 115, 255}, {79, 77, 91, 160}, {255, 128, 0, 255}, {64, 32, 16, 64}, {250, 10, 100, 255}}},
    {CompositeMode::DestinationOver, {{40, 120, 200, 255}, {52, 76, 108, 160}, {255, 128, 0, 255}, {64, 32, 16, 64}, {254, 202, 222, 255}}},
    {CompositeMode::SourceIn, {{90, 30, 15, 128}, {32, 16, 8, 32}, {0, 0, 0, 0}, {0, 0, 0, 0}, {196, 8, 78, 200}}},
    {CompositeMode::DestinationIn, {{20, 60, 100, 128}, {5, 15, 25, 32}, {0, 0, 0, 0}, {0, 0, 0, 0}, {200, 200, 200, 200}}},
    {CompositeMode::SourceOut, {{0, 0, 0, 0}, {32, 16, 8, 32}, {0, 0, 0, 0}, {64, 32, 16, 64}, {54, 2, 22, 55}}},
    {CompositeMode::DestinationOut, {{20, 60, 100, 127}, {15, 45, 75, 96}, {255, 128, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {CompositeMode::SourceAtop, {{110, 90, 115, 255}, {47, 61, 83, 128}, {255, 128, 0, 255}, {0, 0, 0, 0}, {196, 8, 78, 200}}},
    {CompositeMode::DestinationAtop, {{20, 60, 100, 128}, {37, 31, 33, 64}, {0, 0, 0, 0}, {64, 32, 16, 64}, {254, 202, 222, 255}}},
    {CompositeMode::Xor, {{20, 60, 100, 127}, {47, 61, 83, 128}, {255, 128, 0, 255}, {64, 32, 16, 64}, {54, 2, 22, 55}}},
    {CompositeMode::Plus, {{130, 150, 215, 255}, {84, 92, 116, 192}, {255, 128, 0, 255}, {64, 32, 16, 64}, {255, 210, 255, 255}}},
    {CompositeMode::SourceCopy, {{90, 30, 15, 128}, {64, 32, 16, 64}, {0, 0, 0, 0}, {64, 32, 16, 64}, {250, 10, 100, 255}}},
    {CompositeMode::BoundedSourceCopy, {{90, 30, 15, 128}, {64, 32, 16, 64}, {0, 0, 0, 0}, {64, 32, 16, 64}, {250, 10, 100, 255}}},
};

// Returns an effect that stands for the shifted image, so it can be an input like a bitmap.
// Callers pass whole numbers, which lets the tests expect unchanged pixel values at the new place.
std::shared_ptr<Image> Moved(std::shared_ptr<Image> image, float x, float y) {
  auto move = AffineTransform2DEffect::Create();
  move->SetInput(0, std::move(image));
  move->TransformMatrix(Matrix3x2::Translation(x, y));
  return move;
}

}  // namespace

TEST(CompositeEffectTest, EveryModeGivesThePorterDuffPixels) {
  const auto destination = BitmapOf(5, kDestination), source = BitmapOf(5, kCompositeSource);
  for (const CompositeRow& row : kCompositeExpected) {
    auto composite = CompositeEffect::Create();
    composite->Mode(row.mode);
    composite->SetInput(0, destination);
    composite->SetInput(1, source);
    const PixelRegion out = Whole(*composite);
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(At(out, x, 0), row.expected[x]) << "mode " << static_cast<int>(row.mode) << " pixel " << x;
    }
  }
}

// A width of 41 leaves a remainder after steps of 4, 8 or 16 pixels, so the tail of a vector loop
// is compared as well as its body.
TEST(CompositeEffectTest, FastKernelsMatchThePlainOnes) {
  const auto destination = Noise({41, 3}, 3), source = Noise({41, 3}, 4);
  for (const detail::SimdLevel level : SimdLevels()) {
    // The cap is an object scoped to one pass of the loop; it has to stay alive while the rows
    // below are composed.
    const SimdLevelCap cap(level);
    // Walking the modes as integers relies on the enumerators being consecutive from 0.
    for (int m = 0; m <= static_cast<int>(CompositeMode::SourceCopy); ++m) {
      const auto mode = static_cast<CompositeMode>(m);
      for (int y = 0; y < 3; ++y) {
        std::uint8_t fast[41 * 4], plain[41 * 4];
        const std::uint8_t* d = destination->Bits() + destination->Stride() * y;
        const std::uint8_t* s = source->Bits() + source->Stride() * y;
        detail::CompositeRow(mode, d, s, fast, 41);
        // A copy needs no reference kernel: the row must equal the source byte for byte, and the
        // destination must leave no trace.
        if (mode == CompositeMode::SourceCopy) {
          EXPECT_EQ(std::memcmp(fast, s, sizeof fast), 0);
          continue;
        }
        detail::CompositeRowReference(mode, d, s, plain, 41);
        EXPECT_EQ(std::memcmp(fast, plain, sizeof fast), 0) << "level " << static_cast<int>(level) << " mode " << m;
      }
    }
  }
}

// Each further input is composed onto the result so far: red under green under half blue.
TEST(CompositeEffectTest, FurtherInputsStackInOrder) {
  auto composite = CompositeEffect::Create(3);
  composite->SetInput(0, BitmapOf(1, {{0, 0, 255, 255}}));
  composite->SetInput(1, BitmapOf(1, {{0, 128, 0, 128}}));
  composite->SetInput(2, BitmapOf(1, {{64, 0, 0, 64}}));
  // Green over red: (0, 128, 127, 255); half-transparent blue over that.
  EXPECT_EQ(At(Whole(*composite), 0, 0), (Bgra{64, 96, 95, 255}));
  // Dropping to two inputs after a render must also drop the stored result: the blue layer
  // disappears and the green over red remains.
  composite->InputCount(2);
  EXPECT_EQ(At(Whole(*composite), 0, 0), (Bgra{0, 128, 127, 255}));
}

// The left image covers (0,0)-(4,2) and the right one (2,1)-(6,3). Modes that keep both give the
// union (0,0)-(6,3), those that need both give the overlap (2,1)-(4,2), and the others give the
// rectangle of the one input they keep outside the overlap.
TEST(CompositeEffectTest, BoundsFollowWhatTheModeKeeps) {
  const std::shared_ptr<Image> left = BitmapOf(4, std::vector<Bgra>(8, Bgra{0, 0, 255, 255}));
  const std::shared_ptr<Image> right = Moved(BitmapOf(4, std::vector<Bgra>(8, Bgra{255, 0, 0, 255})), 2, 1);
  const struct {
    CompositeMode mode;
    RectI bounds;
  } cases[] = {
      {CompositeMode::SourceOver, {0, 0, 6, 3}},     {CompositeMode::Xor, {0, 0, 6, 3}},
      {CompositeMode::SourceIn, {2, 1, 4, 2}},       {CompositeMode::DestinationIn, {2, 1, 4, 2}},
      {CompositeMode::SourceOut, {2, 1, 6, 3}},      {CompositeMode::DestinationOut, {0, 0, 4, 2}},
      {CompositeMode::SourceAtop, {0, 0, 4, 2}},     {CompositeMode::DestinationAtop, {2, 1, 6, 3}},
      {CompositeMode::SourceCopy, {2, 1, 6, 3}},     {CompositeMode::BoundedSourceCopy, {0, 0, 6, 3}},
  };
  for (const auto& c : cases) {
    auto composite = CompositeEffect::Create();
    composite->Mode(c.mode);
    composite->SetInput(0, left);
    composite->SetInput(1, right);
    EXPECT_EQ(composite->OutputBounds({}), c.bounds) << static_cast<int>(c.mode);
  }
  // A bounded copy keeps the destination where the source has no pixels.
  auto bounded = CompositeEffect::Create();
  bounded->Mode(CompositeMode::BoundedSourceCopy);
  bounded->SetInput(0, left);
  bounded->SetInput(1, right);
  const PixelRegion out = Whole(*bounded);
  // Pixel (0,0) lies in the destination alone, (3,1) in both, where the source replaces it, and
  // (5,0) in the union but in neither input, so it is transparent.
  EXPECT_EQ(At(out, 0, 0), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(At(out, 3, 1), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(At(out, 5, 0), (Bgra{}));
}

// An input smaller than the output, placed inside it: every mode gives, pixel by pixel, what it
// gives for that input with transparency around it.
TEST(CompositeEffectTest, ASmallerInputComposesAsIfTransparentAroundIt) {
  const auto destination = Noise({12, 6}, 5);
  const auto small = Noise({4, 3}, 6);
  const std::shared_ptr<Image> placed = Moved(small, 5, 2);
  const RectI inside{5, 2, 9, 5};
  for (int m = 0; m <= static_cast<int>(CompositeMode::Plus); ++m) {
    const auto mode = static_cast<CompositeMode>(m);
    auto composite = CompositeEffect::Create();
    composite->Mode(mode);
    composite->SetInput(0, destination);
    composite->SetInput(1, placed);
    const PixelRegion out = Whole(*composite);
    // The output may be smaller than the destination, as with SourceIn, so the loop follows the
    // output's own rectangle. The destination starts at the origin and surrounds the placed input,
    // so x and y also index its rows directly.
    for (std::int32_t y = out.rect.top; y < out.rect.bottom; ++y) {
      for (std::int32_t x = out.rect.left; x < out.rect.right; ++x) {
        const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
        std::uint8_t source[4] = {0, 0, 0, 0}, expected[4];
        // Undoes the shift by (5,2): output pixel (6,3) reads pixel (1,1) of the small bitmap.
        // Outside it the source stays at four zero bytes, which is transparent.
        if (in) std::memcpy(source, small->Bits() + small->Stride() * (y - 2) + 4 * (x - 5), 4);
        detail::CompositeRowReference(mode, destination->Bits() + destination->Stride() * y + 4 * x, source, expected, 1);
        EXPECT_EQ(At(out, x, y), (Bgra{expected[0], expected[1], expected[2], expected[3]}))
            << "mode " << m << " at " << x << "," << y;
      }
    }
  }
}
