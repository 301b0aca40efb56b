/*
 * Runs the warp, crop, mask, sharpen, edge and vignette effects on small pictures whose results
 * can be worked out by hand. A result is read either as the region an effect computes for itself,
 * addressed in the effect's own coordinates, or from a bitmap the device context has drawn it
 * into. Where an effect has nothing to change, the tests compare bitmap pointers, so even an equal
 * copy would fail. The sharpening and vignette kernels are also run under each SIMD level and held
 * to the plain kernel's bytes with no tolerance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EffectPictures.h"
#include "WarpReference.h"
#include "platform/graphics/AffineTransform2DEffect.h"
#include "platform/graphics/AlphaMaskEffect.h"
#include "platform/graphics/CropEffect.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/EdgeDetectionEffect.h"
#include "platform/graphics/SharpenEffect.h"
#include "platform/graphics/Transform3DEffect.h"
#include "platform/graphics/detail/SharpenKernels.h"
#include "platform/graphics/detail/VignetteKernels.h"
#include "platform/graphics/VignetteEffect.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// The count is for the whole picture, not a row: 3600 pixels handed over with a width of 60 make
// 60 rows.
std::vector<Bgra> Filled(std::size_t count, Bgra pixel) { return std::vector<Bgra>(count, pixel); }

}  // namespace

// The layer's placement: a perspective transform effect drawn by the device context stays
// within a pixel of the exact picture.
TEST(SpatialEffectsTest, APerspectiveTransformDrawnStaysWithinAPixelOfTheExactPicture) {
  constexpr std::uint32_t size = 48, cell = 8;
  // The factors apply from left to right. The first move puts the middle of the 48 pixel square,
  // (24, 24), at the origin, which the turns and the projection leave in place, so the middle
  // lands exactly on (32, 30).
  const Matrix4x4 transform = Matrix4x4::Translation(-24, -24, 0) * Matrix4x4::RotationY(35) *
                              Matrix4x4::RotationX(-20) * Matrix4x4::PerspectiveProjection(90) *
                              Matrix4x4::Translation(32, 30, 0);
  auto placed = On<Transform3DEffect>(Checker(size, cell));
  placed->TransformMatrix(transform);
  const auto target = Drawn({64, 64}, [&](DeviceContext& dc) { dc.DrawImage(*placed); });
  int checked = 0;
  EXPECT_TRUE(WithinAPixelOfTheExactWarp(*target, {0, 0}, transform, size, cell, checked));
  // Keeps the comparison from passing with hardly a pixel compared; the target has 64 × 64 = 4096.
  EXPECT_GT(checked, 1000);
  // Drawn at an offset, only the visible part is computed; it is the same picture.
  const auto shifted = Drawn({40, 40}, [&](DeviceContext& dc) { dc.DrawImage(*placed, {-20, -18}); });
  // Drawn at (-20, -18), the target's pixel (0, 0) shows the picture's (20, 18), so the exact warp
  // is looked up from there.
  EXPECT_TRUE(WithinAPixelOfTheExactWarp(*shifted, {20, 18}, transform, size, cell, checked));
  EXPECT_GT(checked, 500);
}

TEST(SpatialEffectsTest, WholePixelMovesShareTheInputsPixels) {
  const auto picture = Noise({6, 4}, 2);
  auto moved = On<AffineTransform2DEffect>(picture);
  moved->TransformMatrix(Matrix3x2::Translation(3, -2));
  const PixelRegion out = Whole(*moved);
  // The same bitmap object must come back: a whole pixel move changes only the rectangle, here 6 ×
  // 4 pixels from (3, -2) to (9, 2).
  EXPECT_EQ(out.bitmap.get(), picture.get());
  EXPECT_EQ(out.rect, (RectI{3, -2, 9, 2}));
  EXPECT_EQ(At(out, 3, -2), PixelAt(*picture, 0, 0));
  // In DIPs: at 192 DPI a move of (2, 1) is (4, 2) pixels, and drawn it lands where it should.
  auto pixelsWide = On<AffineTransform2DEffect>(BitmapOf(2, std::vector<Bgra>(4, {0, 0, 255, 255})));
  pixelsWide->TransformMatrix(Matrix3x2::Translation(2, 1));
  const auto target = Drawn({10, 10}, [&](DeviceContext& dc) {
    dc.SetDpi(192, 192);
    dc.DrawImage(*pixelsWide);
  });
  // At two pixels to the DIP the 2 × 2 picture covers 4 × 4 pixels, columns 4 to 7 and rows 2 to
  // 5. The first two probes are opposite corners of that square, the other three lie one pixel
  // outside its left, right and bottom edges.
  EXPECT_EQ(PixelAt(*target, 4, 2), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*target, 7, 5), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*target, 3, 2), (Bgra{}));
  EXPECT_EQ(PixelAt(*target, 8, 2), (Bgra{}));
  EXPECT_EQ(PixelAt(*target, 4, 6), (Bgra{}));
}

// The rectangle's right and bottom are edges, not sizes: (10, 10, 50, 50) keeps 40 × 40.
TEST(SpatialEffectsTest, ACropKeepsItsRectangleOnly) {
  auto crop = On<CropEffect>(BitmapOf(60, Filled(3600, {0, 255, 0, 255})));
  EXPECT_EQ(crop->OutputBounds({}), (RectI{0, 0, 60, 60}));
  // Until a rectangle is set the crop hands on its input's bitmap without copying it.
  EXPECT_EQ(Whole(*crop).bitmap.get(), crop->Input(0).get());
  crop->Rectangle({10, 10, 50, 50});
  EXPECT_EQ(crop->OutputBounds({}), (RectI{10, 10, 50, 50}));
  const auto target = Drawn({60, 60}, [&](DeviceContext& dc) { dc.DrawImage(*crop); });
  EXPECT_EQ(PixelAt(*target, 9, 20), (Bgra{}));
  EXPECT_EQ(PixelAt(*target, 10, 10), (Bgra{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(*target, 49, 49), (Bgra{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(*target, 50, 30), (Bgra{}));
  EXPECT_EQ(CodeOf([&] { crop->Rectangle({NAN, 0, 1, 1}); }), ErrorCode::InvalidArgument);
}

TEST(SpatialEffectsTest, AnAlphaMaskWeighsEveryChannelByTheMasksAlpha) {
  auto masked = AlphaMaskEffect::Create();
  masked->SetInput(0, BitmapOf(3, Filled(3, {100, 150, 200, 255})));
  // An alpha-only mask reads as black with that alpha.
  const std::vector<std::uint8_t> alpha = {255, 128};
  masked->SetInput(1, Bitmap::Create({2, 1}, alpha, 2, {PixelFormat::A8Premultiplied}));
  // The picture is three pixels wide and the mask two, so the output ends where the mask does.
  EXPECT_EQ(masked->OutputBounds({}), (RectI{0, 0, 2, 1}));
  const PixelRegion out = Whole(*masked);
  EXPECT_EQ(At(out, 0, 0), (Bgra{100, 150, 200, 255}));
  // The factor is 128 / 255, about 0.502: 100 becomes 50.2, 150 becomes 75.3 and 200 becomes
  // 100.4, each rounded, and the opaque alpha becomes the mask's own 128.
  EXPECT_EQ(At(out, 1, 0), (Bgra{50, 75, 100, 128}));
}

TEST(SpatialEffectsTest, SharpeningSteepensEdgesAndLeavesFlatAreas) {
  std::vector<Bgra> step;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 8; ++x) step.push_back(x < 4 ? Bgra{100, 100, 100, 255} : Bgra{200, 200, 200, 255});
  }
  auto sharpen = On<SharpenEffect>(BitmapOf(8, step));
  EXPECT_EQ(Whole(*sharpen).bitmap.get(), sharpen->Input(0).get());
  sharpen->Sharpness(4);
  const PixelRegion out = Whole(*sharpen);
  // The outermost columns keep their values, so what lies past the picture's edge must not count
  // as transparent black, which would pull the blur down there.
  EXPECT_EQ(At(out, 0, 2), (Bgra{100, 100, 100, 255}));
  EXPECT_EQ(At(out, 7, 2), (Bgra{200, 200, 200, 255}));
  // Each side of the step moves away from the other by sharpness / 4 × (c − blur) = 25.
  EXPECT_EQ(At(out, 3, 2), (Bgra{75, 75, 75, 255}));
  // The blur weighs columns 1, 2, 1 out of 4. At column 4 it is (100 + 2 × 200 + 200) / 4 = 175,
  // which lies 25 below the pixel's 200.
  EXPECT_EQ(At(out, 4, 2), (Bgra{225, 225, 225, 255}));
  // Differences below the threshold are left alone.
  sharpen->Threshold(0.2f);
  // The difference is 25 of 255, about 0.1, so a threshold of 0.2 holds it back.
  EXPECT_EQ(At(Whole(*sharpen), 3, 2), (Bgra{100, 100, 100, 255}));
}

// The vector kernels take the inner columns; edges, odd widths, a rect reaching past the input,
// sharpening both ways and a threshold give exactly the plain kernel's bytes at every level.
TEST(SpatialEffectsTest, FastSharpeningGivesThePlainKernelsBytesAtEveryLevel) {
  struct Case {
    SizeU size;
    RectI rect;
    float amount;
    // Given in the kernel's own scale, unlike the fraction the effect takes: the third case writes
    // 0.1 as 0.1 × 255 × 16 = 408.
    float threshold;
  };
  // The second rect reaches past the input on all four sides, and the fourth amount is negative,
  // which softens instead of sharpening. The last input is two pixels wide, so both of its columns
  // are edges and no inner column is left.
  const Case cases[] = {
      {{53, 7}, {0, 0, 53, 7}, 0.75f, 0},
      {{53, 7}, {-2, -1, 56, 9}, 2.5f, 0},
      {{40, 5}, {3, 1, 37, 4}, 1.25f, 0.1f * 255 * 16},
      {{19, 3}, {0, 0, 19, 3}, -0.6f, 40},
      {{2, 4}, {-1, 0, 3, 4}, 1, 0},
  };
  for (const detail::SimdLevel level : SimdLevels()) {
    // Lives for one pass of the outer loop, so the cap of one level is gone before the next is
    // set.
    const SimdLevelCap cap(level);
    for (const Case& c : cases) {
      for (const bool translucent : {true, false}) {
        SCOPED_TRACE(testing::Message() << "level " << static_cast<int>(level) << ", " << c.size.width << " wide, "
                                        << c.amount << (translucent ? ", translucent" : ""));
        const auto picture = Noise(c.size, 11, translucent);
        const PixelRegion in{picture, {0, 0}, {0, 0, static_cast<std::int32_t>(c.size.width), static_cast<std::int32_t>(c.size.height)}};
        const SizeU outSize{static_cast<std::uint32_t>(c.rect.Width()), static_cast<std::uint32_t>(c.rect.Height())};
        auto fast = Bitmap::Create(outSize), plain = Bitmap::Create(outSize);
        detail::SharpenPixels(in, *fast, c.rect, c.amount, c.threshold);
        detail::SharpenPixelsReference(in, *plain, c.rect, c.amount, c.threshold);
        // The output bitmaps start at their own (0, 0) but hold the pixels of the rect. Placing
        // them at its corner lines the two up: in the second case their first pixel stands for
        // (-2, -1).
        const PixelRegion a{fast, {c.rect.left, c.rect.top}, c.rect}, b{plain, {c.rect.left, c.rect.top}, c.rect};
        EXPECT_EQ(MaxDifference(a, b, c.rect), 0);
      }
    }
  }
}

// The vector kernels give the plain kernel's bytes at every level: a rect past the input, an
// inner ellipse or none, an odd width and a translucent colour.
TEST(SpatialEffectsTest, AFastVignetteGivesThePlainKernelsBytesAtEveryLevel) {
  struct Case {
    RectI rect;
    double inner;
    double strength;
  };
  const Case cases[] = {{{0, 0, 61, 23}, 0.4, 1}, {{-3, -2, 64, 26}, 0.75, 0.6}, {{5, 3, 46, 19}, 0, 0.9}};
  const auto picture = Noise({61, 23}, 4, true);
  const PixelRegion in{picture, {0, 0}, {0, 0, 61, 23}};
  for (const detail::SimdLevel level : SimdLevels()) {
    const SimdLevelCap cap(level);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "level " << static_cast<int>(level) << ", inner " << c.inner);
      detail::VignetteShape shape;
      // Centre and half axes are both half of 61 × 23, so the ellipse touches the picture's edges
      // even when the rect computed is larger or smaller.
      shape.cx = 30.5;
      shape.cy = 11.5;
      shape.hx = 30.5;
      shape.hy = 11.5;
      shape.inner = c.inner;
      shape.strength = c.strength;
      shape.colour[0] = 0.1f * 0.8f;
      shape.colour[1] = 0.5f * 0.8f;
      shape.colour[2] = 0.9f * 0.8f;
      const SizeU size{static_cast<std::uint32_t>(c.rect.Width()), static_cast<std::uint32_t>(c.rect.Height())};
      auto fast = Bitmap::Create(size), plain = Bitmap::Create(size);
      detail::VignettePixels(in, *fast, c.rect, shape);
      detail::VignettePixelsReference(in, *plain, c.rect, shape);
      const PixelRegion a{fast, {c.rect.left, c.rect.top}, c.rect}, b{plain, {c.rect.left, c.rect.top}, c.rect};
      EXPECT_EQ(MaxDifference(a, b, c.rect), 0);
    }
  }
}

TEST(SpatialEffectsTest, EdgeDetectionMakesAFullStepWhiteAtTheDefaultStrength) {
  std::vector<Bgra> step;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) step.push_back(x < 3 ? Bgra{0, 0, 0, 255} : Bgra{255, 255, 255, 255});
  }
  // Both modes must give the same numbers, so each has to divide by its own weights: 1, 2, 1 for
  // Sobel and 1, 1, 1 for Prewitt.
  for (EdgeDetectionMode mode : {EdgeDetectionMode::Sobel, EdgeDetectionMode::Prewitt}) {
    auto edges = On<EdgeDetectionEffect>(BitmapOf(6, step));
    edges->Mode(mode);
    const PixelRegion out = Whole(*edges);
    EXPECT_EQ(At(out, 0, 1), (Bgra{0, 0, 0, 255}));
    // Columns 2 and 3 each have a black neighbour on the left and a white one on the right, so the
    // step is two pixels wide; columns 0 and 5 see only one colour.
    EXPECT_EQ(At(out, 2, 1), (Bgra{255, 255, 255, 255}));
    EXPECT_EQ(At(out, 3, 1), (Bgra{255, 255, 255, 255}));
    EXPECT_EQ(At(out, 5, 1), (Bgra{0, 0, 0, 255}));
    edges->Strength(0.3f);
    // 153 is 2 × 0.3 × 255, so a full step reaches white from a strength of 0.5 upwards.
    EXPECT_EQ(At(Whole(*edges), 2, 1), (Bgra{153, 153, 153, 255}));
  }
}

TEST(SpatialEffectsTest, AVignetteFadesTheCornersOfTheInputsBounds) {
  auto vignette = On<VignetteEffect>(BitmapOf(21, Filled(21 * 21, {200, 200, 200, 255})));
  vignette->TransitionSize(0);
  EXPECT_EQ(Whole(*vignette).bitmap.get(), vignette->Input(0).get());
  vignette->TransitionSize(1);
  vignette->Strength(1);
  vignette->Color({1, 0, 0, 1});
  const PixelRegion out = Whole(*vignette);
  EXPECT_EQ(At(out, 10, 10), (Bgra{200, 200, 200, 255}));
  const Bgra corner = At(out, 0, 0);
  // The grey 200 has to give way to the opaque red, so blue falls nearly to 0 while red rises
  // towards 255.
  EXPECT_LT(corner.b, 20);
  EXPECT_GT(corner.r, 235);
  EXPECT_EQ(corner.a, 255);
  // Symmetric about the centre.
  EXPECT_EQ(At(out, 20, 20), corner);
  // Columns 3 and 17 are both seven pixels from the middle column, 10.
  EXPECT_EQ(At(out, 3, 10), At(out, 17, 10));
}
