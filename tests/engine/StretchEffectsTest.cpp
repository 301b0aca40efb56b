#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "KernelPictures.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"

using namespace Inkora;
using namespace Inkora::Testing;

namespace {

// Each pixel tells where it is: red x × 4, green y × 4, blue 100.
std::shared_ptr<Bitmap> Coordinates(SizeU size) {
  return Painted(size, [](std::uint32_t x, std::uint32_t y) { return Bgra{100, int(y * 4), int(x * 4), 255}; });
}

std::shared_ptr<CustomEffect> Radial(std::shared_ptr<Image> picture, PointF center, float radius, float angle1,
                                     float angle2, float depth) {
  auto effect = EffectOn(RadialStretchEffect::Definition(), std::move(picture));
  effect->SetValue(RadialStretchEffect::Center, center);
  effect->SetValue(RadialStretchEffect::Radius, radius);
  effect->SetValue(RadialStretchEffect::Angle1, angle1);
  effect->SetValue(RadialStretchEffect::Angle2, angle2);
  effect->SetValue(RadialStretchEffect::Depth, depth);
  return effect;
}

std::shared_ptr<CustomEffect> RunOut(std::shared_ptr<Image> picture, PointF left, PointF right, float direction,
                                     float length) {
  auto effect = EffectOn(RunOutEffect::Definition(), std::move(picture));
  effect->SetValue(RunOutEffect::Left, left);
  effect->SetValue(RunOutEffect::Right, right);
  effect->SetValue(RunOutEffect::RunDirection, direction);
  effect->SetValue(RunOutEffect::RunLength, length);
  effect->SetValue(RunOutEffect::Width, 40.0f);
  effect->SetValue(RunOutEffect::Height, 30.0f);
  return effect;
}

// The picture exactly where it lies, and nothing in the margins.
void ExpectUnchanged(const Effect& effect, const std::shared_ptr<Bitmap>& picture) {
  const RectI bounds = effect.OutputBounds({});
  EXPECT_EQ(MaxDifference(Whole(effect), PixelRegion{picture, {}, RectOf(*picture)}, bounds), 0);
}

}  // namespace

// Depth 1 (the sprite's slider at 0) and the declared default 0 change nothing.
TEST(RadialStretchEffectTest, NeutralDepthsLeaveThePicture) {
  const auto picture = Scene({40, 30});
  ExpectUnchanged(*Radial(picture, {20, 15}, 30, -90, 90, 1), picture);
  ExpectUnchanged(*EffectOn(RadialStretchEffect::Definition(), picture), picture);
}

// Depth 2 all round: a pixel at distance r shows the picture at radius × (r / radius)².
// Outside the circle, and outside the sector when there is one, nothing moves.
TEST(RadialStretchEffectTest, StretchesInsideTheCircleAndSectorOnly) {
  const auto picture = Coordinates({60, 40});
  const PixelRegion all = Whole(*Radial(picture, {30, 20}, 16, 0, 0, 2));
  // Pixel (38, 20): its centre is 8.5 right of the centre's, 0.5 below; it samples at 8.5² / 16.
  const float shown = 30 + 8.5f * std::hypot(8.5f, 0.5f) / 16 - 0.5f;
  EXPECT_NEAR(At(all, 38, 20).r, shown * 4, 2);
  EXPECT_EQ(At(all, 50, 20), (Bgra{100, 80, 200, 255}));
  EXPECT_EQ(At(all, 30, 2), (Bgra{100, 8, 120, 255}));

  // The right half only (-90° up to 90°, clockwise): the left half is untouched.
  const PixelRegion half = Whole(*Radial(picture, {30, 20}, 16, -90, 90, 2));
  EXPECT_EQ(At(half, 22, 20), (Bgra{100, 80, 88, 255}));
  EXPECT_TRUE(Near(At(half, 38, 20), At(all, 38, 20), 1));
}

// A circle far larger than the picture keeps every pixel near its centre, where the stretch's
// curve is steepest: each pixel still shows the picture where the exact power places it, here
// read off a picture whose pixels tell their coordinates, at two depths and two scales, all round
// and over the right half (where the exponent follows a sine bump across the sector).
TEST(RadialStretchEffectTest, ACircleCoveringThePictureManyTimesOverPlacesSamplesExactly) {
  struct Case {
    float sweep, depth, scale;
  };
  const auto picture = Coordinates({60, 40});
  const float radius = 3000;
  std::vector<Case> cases;
  for (const float sweep : {0.0f, 180.0f}) {
    for (const float depth : {1.45f, 2.5f}) {
      for (const float scale : {1.0f, 2.0f}) cases.push_back({sweep, depth, scale});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sweep " << c.sweep << ", depth " << c.depth << ", scale " << c.scale);
    const RectI rect{0, 0, static_cast<std::int32_t>(60 * c.scale), static_cast<std::int32_t>(40 * c.scale)};
    const PixelRegion out =
        Radial(picture, {30, 20}, radius, -c.sweep / 2, c.sweep / 2, c.depth)->Evaluate(rect, {c.scale, c.scale});
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
      for (std::int32_t x = rect.left; x < rect.right; ++x) {
        const double dx = (x + 0.5) / c.scale - 30, dy = (y + 0.5) / c.scale - 20;
        double weight = 1;
        if (c.sweep != 0) {
          const double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi + c.sweep / 2;
          const double into = degrees - 360 * std::floor(degrees / 360);
          weight = into > c.sweep ? 0 : std::sin(std::numbers::pi * into / c.sweep);
        }
        const double along = std::pow((dx * dx + dy * dy) / (double(radius) * radius), weight * (c.depth - 1) / 2);
        // In the picture's pixels, whose centres lie at whole coordinates plus a half.
        const double sampleX = 30 + dx * along - 0.5, sampleY = 20 + dy * along - 0.5;
        const Bgra shown = At(out, x, y);
        ASSERT_NEAR(shown.r, sampleX * 4, 1.5) << "at " << x << ", " << y;
        ASSERT_NEAR(shown.g, sampleY * 4, 1.5) << "at " << x << ", " << y;
      }
    }
  }
}

// Swelling past the picture's left edge pushes it into the margin; pinching pulls it away.
TEST(RadialStretchEffectTest, ASwellingReachesIntoTheMargin) {
  const auto picture = Scene({40, 30});
  EXPECT_GT(At(Whole(*Radial(picture, {4, 15}, 20, 0, 0, 3)), -3, 15).a, 0);
  EXPECT_EQ(At(Whole(*Radial(picture, {4, 15}, 20, 0, 0, 0.5f)), 1, 15).a, 0);
}

TEST(RadialStretchEffectTest, StretchesAPicture) {
  const auto picture = Scene({48, 32});
  EXPECT_TRUE(MatchesGolden(*Rendered(*Radial(picture, {24, 16}, 20, -90, 90, 2), RectOf(*picture)), "radial_stretch"));
}

// Where the processor has wider vectors the stretch samples eight columns at a time; every level
// gives the bytes of the narrowest: on odd and tiny widths, over part of a row, across the
// circle's edge, near the centre (where the power is taken), with samples reaching past the
// picture, on translucent pixels, over sectors (one reaching across the x axis), with radii
// covering the picture many times over and at another scale.
TEST(RadialStretchEffectTest, EveryInstructionSetLevelGivesTheSameBytes) {
  const auto levels = SimdLevels();
  if (levels.size() < 2) GTEST_SKIP() << "this processor runs the baseline kernels only";
  struct Case {
    SizeU size;
    PointF center;
    float radius, depth;
    RectI rect;  // empty: the whole picture
    float angle1 = 0, angle2 = 0;
    EffectScale scale = {};
  };
  const std::vector<Case> cases = {
      {{1, 5}, {0.5f, 2.5f}, 3, 1.5f, {}},
      {{7, 3}, {3, 1}, 4, 2, {}},
      {{9, 9}, {4.5f, 4.5f}, 4.5f, 1.3f, {}},
      {{17, 12}, {8, 6}, 30, 1.7f, {}},
      {{33, 20}, {16.5f, 10}, 9.7f, 1.2f, {}},
      {{61, 38}, {30, 19}, 25, 1.45f, {}},
      {{61, 38}, {30, 19}, 25, 0.6f, {}},
      {{61, 38}, {2, 3}, 40, 1.9f, {}},
      {{97, 31}, {48.3f, 15.2f}, 60, 1.25f, {3, 2, 94, 29}},
      {{97, 31}, {48, 15}, 14, 3, {13, 0, 58, 31}},
      {{130, 70}, {65.5f, 35}, 33.3f, 1.6f, {}},
      {{130, 70}, {65, 35}, 75, 1.45f, {}},
      {{130, 70}, {65, 35}, 75, 0.55f, {-40, 0, 170, 70}},
      {{130, 70}, {60, 30}, 3000, 1.8f, {}},
      {{130, 70}, {60, 30}, 3000, 0.7f, {}},
      {{61, 38}, {30, 19}, 25, 1.45f, {}, -90, 90},
      {{61, 38}, {30, 19}, 25, 0.6f, {}, 200, 20},
      {{97, 31}, {48.3f, 15.2f}, 60, 2.5f, {3, 2, 94, 29}, 30, 300},
      {{130, 70}, {65, 35}, 75, 1.45f, {-40, 0, 170, 70}, -90, 90},
      {{130, 70}, {65, 35}, 75, 0.55f, {}, 10, 350},
      {{130, 70}, {60, 30}, 3000, 1.8f, {}, -45, 45},
      {{61, 38}, {30, 19}, 25, 1.45f, {0, 0, 122, 76}, 0, 0, {2, 2}},
      {{61, 38}, {30, 19}, 25, 1.45f, {0, 0, 122, 76}, -90, 90, {2, 2}},
  };
  for (const Case& c : cases) {
    const auto picture = Noise(c.size, c.size.width * 17 + c.size.height);
    const RectI rect = c.rect.IsEmpty() ? RectOf(*picture) : c.rect;
    const auto render = [&](detail::SimdLevel level) {
      SimdLevelCap cap(level);
      return Radial(picture, c.center, c.radius, c.angle1, c.angle2, c.depth)->Evaluate(rect, c.scale);
    };
    const PixelRegion narrowest = render(levels.front());
    for (std::size_t i = 1; i < levels.size(); ++i) {
      EXPECT_EQ(MaxDifference(render(levels[i]), narrowest, rect), 0)
          << c.size.width << " x " << c.size.height << " at level " << static_cast<int>(levels[i]) << ", radius "
          << c.radius << ", depth " << c.depth << ", angles " << c.angle1 << " to " << c.angle2 << ", scale "
          << c.scale.x;
    }
  }
}

TEST(RunOutEffectTest, NoLengthOrALineAlongTheRunLeavesThePicture) {
  const auto picture = Scene({40, 30});
  ExpectUnchanged(*RunOut(picture, {10, 0}, {14, 30}, 1, 0), picture);
  ExpectUnchanged(*RunOut(picture, {10, 0}, {14, 30}, 9, 10), picture);
  ExpectUnchanged(*RunOut(picture, {10, 0}, {10, 30}, 0, 10), picture);  // vertical line, vertical run
  ExpectUnchanged(*EffectOn(RunOutEffect::Definition(), picture), picture);
}

// From a straight line through pixel centres: the band beyond it shows the line's pixels, on the
// run's side (or both), and the picture goes on after the band.
TEST(RunOutEffectTest, EachDirectionSmearsTheLineOverItsBand) {
  const auto picture = Coordinates({40, 30});
  struct Case {
    float direction;
    std::int32_t x, y;      // a pixel
    std::int32_t fromX, fromY;  // the pixel it shows
  };
  // A vertical line at column 10 for sideways runs, a horizontal one at row 8 for the others;
  // length 5.
  const Case cases[] = {
      {1, 12, 3, 10, 3},  {1, 15, 3, 10, 3},  {1, 16, 3, 16, 3},  {1, 8, 3, 8, 3},
      {3, 8, 3, 10, 3},   {3, 5, 3, 10, 3},   {3, 4, 3, 4, 3},    {3, 12, 3, 12, 3},  {5, 6, 7, 10, 7},
      {5, 14, 7, 10, 7},  {0, 4, 11, 4, 8},   {0, 4, 6, 4, 6},    {2, 4, 4, 4, 8},
      {2, 4, 2, 4, 2},    {4, 9, 4, 9, 8},    {4, 9, 12, 9, 8},   {4, 9, 14, 9, 14},
  };
  for (const Case& c : cases) {
    const bool sideways = c.direction == 1 || c.direction == 3 || c.direction == 5;
    const auto effect = sideways ? RunOut(picture, {10.5f, 0}, {10.5f, 30}, c.direction, 5)
                                 : RunOut(picture, {0, 8.5f}, {40, 8.5f}, c.direction, 5);
    EXPECT_EQ(At(Whole(*effect), c.x, c.y), At(PixelRegion{picture, {}, RectOf(*picture)}, c.fromX, c.fromY))
        << "direction " << c.direction << " at " << c.x << "," << c.y;
  }
}

// A sideways run keeps going past the picture's edge into the margin.
TEST(RunOutEffectTest, ASidewaysRunLeavesThePicture) {
  const auto picture = Coordinates({40, 30});
  const PixelRegion out = Whole(*RunOut(picture, {36.5f, 0}, {36.5f, 30}, 1, 20));
  EXPECT_EQ(At(out, 50, 12), (Bgra{100, 48, 144, 255}));
  EXPECT_EQ(At(out, 60, 12), (Bgra{0, 0, 0, 0}));
  // A downward run has no line over the margin's columns.
  EXPECT_EQ(At(Whole(*RunOut(picture, {0, 20.5f}, {40, 20.5f}, 0, 20)), -5, 25), (Bgra{0, 0, 0, 0}));
}

TEST(RunOutEffectTest, SmearsAPictureFromATiltedLine) {
  const auto picture = Scene({48, 32});
  EXPECT_TRUE(MatchesGolden(*Rendered(*RunOut(picture, {14, 0}, {22, 32}, 1, 12), RectOf(*picture)), "run_out"));
}
