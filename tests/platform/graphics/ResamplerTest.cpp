/*
 * Checks Resampler, which draws a bitmap through a 2D or perspective matrix into another bitmap.
 * Its results are held against a plain reference kernel, against the exact picture of a
 * checkerboard, and against values worked out by hand for simple moves. OutputBounds is tested on
 * its own and against the pixels that Warp really touches. The remaining cases cover points behind
 * the viewer, matrices that flatten the picture, empty bitmaps and refused arguments.
 */
#include "platform/graphics/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestPictures.h"
#include "WarpReference.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// The target's first pixel stands for the point (-4, -4), so an unmoved 40 pixel source has a
// margin of 4 on each side and its soft edges are compared too. The ASSERT leaves this helper and
// not the calling test, so the remaining transforms still run.
void ExpectSameAsPlainKernel(const Bitmap& source, const Matrix4x4& t, int tolerance) {
  const auto fast = Bitmap::Create({48, 48});
  const auto plain = Bitmap::Create({48, 48});
  Resampler::Warp(source, t, *fast, {-4, -4});
  Resampler::WarpReference(source, t, *plain, {-4, -4});
  for (std::uint32_t y = 0; y < 48; ++y) {
    for (std::uint32_t x = 0; x < 48; ++x) {
      ASSERT_TRUE(Near(PixelAt(*fast, x, y), PixelAt(*plain, x, y), tolerance))
          << x << "," << y << ": " << PixelAt(*fast, x, y) << " vs " << PixelAt(*plain, x, y);
    }
  }
}

}  // namespace

TEST(ResamplerTest, PerspectiveWarpStaysWithinAPixelOfTheExactPicture) {
  constexpr std::uint32_t size = 48, cell = 8;
  const auto source = Checker(size, cell);
  // Applied from left to right: the centre (24, 24) of the picture goes to the origin, so that it
  // turns about its middle, and after the projection it is moved to (32, 30) in the 64 by 64
  // target.
  const Matrix4x4 transform = Matrix4x4::Translation(-24, -24, 0) * Matrix4x4::RotationY(35) *
                              Matrix4x4::RotationX(-20) * Matrix4x4::PerspectiveProjection(90) *
                              Matrix4x4::Translation(32, 30, 0);
  const RectI bounds = Resampler::OutputBounds({size, size}, transform);
  ASSERT_FALSE(bounds.IsEmpty());
  const auto out = Bitmap::Create({64, 64});
  Resampler::Warp(*source, transform, *out, {0, 0});
  int checked = 0;
  EXPECT_TRUE(WithinAPixelOfTheExactWarp(*out, {0, 0}, transform, size, cell, checked));
  // Guards against a pass with next to nothing compared, since checked comes back from the call
  // above.
  EXPECT_GT(checked, 1000);
  // The bounds hold every pixel the warp touched.
  for (int Y = 0; Y < 64; ++Y) {
    for (int X = 0; X < 64; ++X) {
      // Tested one way only: touched pixels must be inside the bounds, but the bounds may hold
      // transparent ones. Right and bottom are exclusive.
      if (PixelAt(*out, X, Y).a == 0) continue;
      ASSERT_TRUE(X >= bounds.left && X < bounds.right && Y >= bounds.top && Y < bounds.bottom)
          << X << "," << Y;
    }
  }
}

// pixman truncates its bilinear weights to 7 bits where the plain kernel rounds to 8: across a
// full-contrast edge that is a few levels.
TEST(ResamplerTest, TwoDimensionalWarpsMatchThePlainKernel) {
  const auto source = Checker(40, 5);
  const Matrix3x2 transforms[] = {
      Matrix3x2::Identity(),
      Matrix3x2::Translation(3.25f, -1.5f),
      Matrix3x2::Rotation(30, {20, 20}) * Matrix3x2::Scale(1.3f, 0.8f) * Matrix3x2::Translation(4, 2),
      Matrix3x2::Scale(0.45f, 0.45f),
      Matrix3x2::Skew(20, 5) * Matrix3x2::Translation(-6, 0),
  };
  for (const Matrix3x2& t : transforms) {
    // Widens the 2D matrix to 4x4: the linear part goes into the first two rows, the translation
    // into the last, and w stays 1. Translation(3.25, -1.5) ends up as the last row 3.25, -1.5, 0,
    // 1.
    ExpectSameAsPlainKernel(*source, Matrix4x4{{{{t.m11, t.m12, 0, 0}, {t.m21, t.m22, 0, 0},
                                                 {0, 0, 1, 0}, {t.m31, t.m32, 0, 1}}}},
                            6);
  }
}

// The projective kernel blends in two rounded steps where the plain one rounds once.
TEST(ResamplerTest, ProjectiveWarpsMatchThePlainKernel) {
  const auto source = Checker(40, 5);
  Matrix4x4 crossing;
  // With w = 1 - 0.04 * x, w reaches 0 at x = 25, so columns 25 to 40 of the source must not show
  // up mirrored.
  crossing.m[0][3] = -0.04f;  // the right part of the picture is behind the viewer
  const Matrix4x4 transforms[] = {
      Matrix4x4::Translation(-20, -20, 0) * Matrix4x4::RotationY(50) *
          Matrix4x4::PerspectiveProjection(60) * Matrix4x4::Translation(20, 20, 0),
      Matrix4x4::RotationX(30) * Matrix4x4::RotationZ(15) * Matrix4x4::PerspectiveProjection(40),
      crossing,
  };
  for (const Matrix4x4& t : transforms) ExpectSameAsPlainKernel(*source, t, 1);
}

TEST(ResamplerTest, WholePixelMovesAreExactAndEdgesSoft) {
  const auto source = Checker(8, 2);
  const auto out = Bitmap::Create({12, 12});
  Resampler::Warp(*source, Matrix3x2::Translation(2, 3), *out, {0, 0});
  for (std::uint32_t y = 0; y < 12; ++y) {
    for (std::uint32_t x = 0; x < 12; ++x) {
      // The 8 by 8 source moved by (2, 3) fills x from 2 to 9 and y from 3 to 10. Nothing is
      // blended there, so the colours are compared exactly.
      const bool inside = x >= 2 && x < 10 && y >= 3 && y < 11;
      ASSERT_EQ(PixelAt(*out, x, y), inside ? PixelAt(*source, x - 2, y - 3) : kNone) << x << "," << y;
    }
  }
  // Half a pixel off the grid, the border pixels blend with the transparent outside.
  Resampler::Warp(*source, Matrix3x2::Translation(2.5f, 3), *out, {0, 0});
  // Pixel 2 lies half on the first source column and half outside: 255 / 2 is about 128. Pixel 4
  // lies between two opaque columns and stays at 255.
  EXPECT_NEAR(PixelAt(*out, 2, 4).a, 128, 1);
  EXPECT_EQ(PixelAt(*out, 4, 4).a, 255);

  const std::vector<std::uint8_t> alpha = {10, 20, 30, 40};
  const auto mask = Bitmap::Create({2, 2}, alpha, 2, {PixelFormat::A8Straight});
  const auto moved = Bitmap::Create({3, 3}, {PixelFormat::A8Straight});
  Resampler::Warp(*mask, Matrix3x2::Translation(1, 1), *moved, {0, 0});
  // The value 40 sits at (1, 1) in the mask and moves to (2, 2). With one byte a pixel, that is
  // two rows plus two bytes into the target.
  EXPECT_EQ(moved->Bits()[moved->Stride() * 2 + 2], 40);
  EXPECT_EQ(moved->Bits()[0], 0);
}

TEST(ResamplerTest, OutputBoundsAreTheProjectedCorners) {
  EXPECT_EQ(Resampler::OutputBounds({10, 10}, Matrix3x2::Identity()), (RectI{0, 0, 10, 10}));
  // Scaling gives 0 to 20 and the move 5.5 to 25.5; the bounds round outwards to 5 and 26 so that
  // the half-covered columns are kept.
  EXPECT_EQ(Resampler::OutputBounds({10, 10}, Matrix3x2::Scale(2, 2) * Matrix3x2::Translation(5.5f, 0)),
            (RectI{5, 0, 26, 20}));
  // w = 1 + x / 10: the right edge shrinks towards the left.
  Matrix4x4 perspective;
  perspective.m[0][3] = 0.1f;
  // At x = 10, w is 2 and the right edge lands at 5. The left edge has w = 1 and keeps its full
  // height, which is why the bottom is still 10.
  EXPECT_EQ(Resampler::OutputBounds({10, 10}, perspective), (RectI{0, 0, 5, 10}));

  Matrix4x4 behind = Matrix4x4::Scale(-1, -1, -1);
  // Now w is -1 everywhere. Dividing by it gives back the original coordinates, so the sign of w
  // is the one sign that the picture is behind the viewer.
  behind.m[3][3] = -1;
  EXPECT_TRUE(Resampler::OutputBounds({10, 10}, behind).IsEmpty());
  // Half the picture behind the viewer: the bounds stay finite.
  Matrix4x4 crossing;
  crossing.m[0][3] = -0.2f;  // w = 1 − x / 5
  // w reaches 0 at x = 5, where the projected x grows without limit. The part from 0 to 5 is
  // visible, so the result is not empty, starts at 0 and has its right edge capped.
  const RectI partial = Resampler::OutputBounds({10, 10}, crossing);
  EXPECT_FALSE(partial.IsEmpty());
  EXPECT_EQ(partial.left, 0);
  EXPECT_LE(partial.right, 1 << 30);
}

TEST(ResamplerTest, WhatCannotBeSeenIsTransparent) {
  const auto source = Checker(8, 2);
  // Starts out opaque white, so a transparent pixel afterwards shows that Warp overwrites the
  // target even where it has nothing to draw.
  const auto out = Drawn({8, 8}, [](DeviceContext& dc) { dc.Clear(ColorF{1, 1, 1, 1}); });
  // Every point maps onto itself, but from behind the viewer.
  Matrix4x4 behind = Matrix4x4::Scale(-1, -1, -1);
  behind.m[3][3] = -1;
  Resampler::Warp(*source, behind, *out, {0, 0});
  EXPECT_EQ(PixelAt(*out, 4, 4), kNone);
  // A zero scale squeezes the picture to a line. The matrix has no inverse, so no target pixel can
  // be traced back to the source.
  Resampler::Warp(*source, Matrix3x2::Scale(0, 1), *out, {0, 0});
  EXPECT_EQ(PixelAt(*out, 0, 0), kNone);
}

TEST(ResamplerTest, EmptyBitmapsWarpToNothing) {
  const auto empty = Bitmap::Create({0, 0});
  const auto out = Drawn({4, 4}, [](DeviceContext& dc) { dc.Clear(ColorF{1, 1, 1, 1}); });
  // One matrix without perspective and one with it, so empty bitmaps are tried on both kinds of
  // warp.
  for (const Matrix4x4& t : {Matrix4x4::Identity(), Matrix4x4::PerspectiveProjection(10)}) {
    Resampler::Warp(*empty, t, *out, {0, 0});
    EXPECT_EQ(PixelAt(*out, 2, 2), kNone);
    // A target without pixels leaves nothing to compare; the call just has to return without an
    // exception.
    Resampler::Warp(*Checker(4, 2), t, *Bitmap::Create({0, 0}), {0, 0});
  }
  EXPECT_TRUE(Resampler::OutputBounds({0, 0}, Matrix3x2::Identity()).IsEmpty());
}

TEST(ResamplerTest, RefusesMismatchedBitmaps) {
  const auto colour = Checker(4, 2);
  const auto alpha = Bitmap::Create({4, 4}, {PixelFormat::A8Premultiplied});
  // A bitmap cannot be its own target, as pixels still to be read would already be overwritten.
  EXPECT_EQ(CodeOf([&] { Resampler::Warp(*colour, Matrix3x2::Identity(), *colour, {0, 0}); }),
            ErrorCode::InvalidArgument);
  // The sizes agree here, so the refusal is due to the pixel format: colour cannot be drawn into
  // an alpha-only bitmap.
  EXPECT_EQ(CodeOf([&] { Resampler::Warp(*colour, Matrix3x2::Identity(), *alpha, {0, 0}); }),
            ErrorCode::InvalidArgument);
}
