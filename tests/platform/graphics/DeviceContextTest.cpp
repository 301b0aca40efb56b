/*
 * Exercises the drawing context call by call: which states and arguments it refuses, how the
 * primitive blend and composite modes combine colours, and how transforms and DPI map units to
 * pixels. Most tests paint a small bitmap with known colours and compare single pixels in
 * premultiplied blue, green, red, alpha order, and some compare the whole picture with a stored
 * golden one. Expected values follow from the arithmetic of premultiplied colour, with a tolerance
 * of a step or two where rounding can differ. Failures are read as error codes, and a context that
 * refused an argument must go on drawing correctly.
 */
#include "platform/graphics/DeviceContext.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <set>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/BitmapBrush.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// Colours are given unpremultiplied and stored premultiplied. The result serves mostly as a source
// image, and its uniform colour keeps interpolation from affecting the expected values.
std::shared_ptr<Bitmap> Filled(SizeU size, const ColorF& color) {
  return Drawn(size, [&](DeviceContext& dc) { dc.Clear(color); });
}

// A five-pointed star drawn in one stroke: its centre is enclosed twice.
std::shared_ptr<PathGeometry> Star(PointF c, float r, FillMode mode) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->SetFillMode(mode);
  // This is 144 degrees, two fifths of a turn, so each line skips one corner and the path crosses
  // itself. Corner 0 is at the top, because the cosine is subtracted from a y that grows
  // downwards.
  const double step = 4 * std::numbers::pi / 5;
  auto at = [&](int k) {
    return PointF{c.x + r * float(std::sin(k * step)), c.y - r * float(std::cos(k * step))};
  };
  sink->BeginFigure(at(0), FigureBegin::Filled);
  // Four lines join five corners, and EndFigure supplies the fifth line back to the start.
  for (int k = 1; k < 5; ++k) sink->AddLine(at(k));
  sink->EndFigure(FigureEnd::Closed);
  sink->Close();
  return path;
}

}  // namespace

TEST(DeviceContextTest, CallsInTheWrongStateFail) {
  const auto target = Bitmap::Create({4, 4});
  const auto brush = SolidColorBrush::Create({1, 0, 0, 1});
  // This bitmap can be drawn from but not drawn into, while hidden is the reverse of a source: its
  // option forbids drawing it at all.
  const auto plain = Bitmap::Create({4, 4}, {PixelFormat::Bgra8Premultiplied, 96, 96, BitmapOptions::None});
  const auto hidden = Bitmap::Create({4, 4}, {PixelFormat::Bgra8Premultiplied, 96, 96,
                                              BitmapOptions::CpuRead | BitmapOptions::CannotDraw});
  struct Case {
    const char* name;
    std::function<void(DeviceContext&)> action;
    std::int32_t code;
  };
  // Each action starts with a target set and drawing not begun, so those that test a later state
  // call BeginDraw themselves. Code 0 stands for a call that succeeds.
  const Case cases[] = {
      {"fill before BeginDraw", [&](DeviceContext& dc) { dc.FillRectangle({0, 0, 1, 1}, *brush); },
       ErrorCode::WrongState},
      {"clear before BeginDraw", [](DeviceContext& dc) { dc.Clear(); }, ErrorCode::WrongState},
      {"EndDraw first", [](DeviceContext& dc) { dc.EndDraw(); }, ErrorCode::WrongState},
      {"BeginDraw twice", [](DeviceContext& dc) { dc.BeginDraw(); dc.BeginDraw(); },
       ErrorCode::WrongState},
      {"no target",
       [&](DeviceContext& dc) { dc.Target(nullptr); dc.BeginDraw(); dc.FillRectangle({}, *brush); },
       ErrorCode::NoTarget},
      {"target without the option", [&](DeviceContext& dc) { dc.Target(plain); },
       ErrorCode::InvalidArgument},
      {"draw a cannot-draw bitmap", [&](DeviceContext& dc) { dc.BeginDraw(); dc.DrawBitmap(*hidden); },
       ErrorCode::InvalidArgument},
      {"draw the target into itself",
       [&](DeviceContext& dc) { dc.BeginDraw(); dc.DrawImage(*target); }, ErrorCode::InvalidArgument},
      {"bad DPI", [](DeviceContext& dc) { dc.SetDpi(-1, 96); }, ErrorCode::InvalidArgument},
      {"plain bitmap drawn", [&](DeviceContext& dc) { dc.BeginDraw(); dc.DrawBitmap(*plain); }, 0},
  };
  for (const Case& c : cases) {
    // A new context for each case, because an action may leave its context in the middle of
    // drawing or without a target.
    auto context = DeviceContext::Create();
    context->Target(target);
    EXPECT_EQ(CodeOf([&] { c.action(*context); }), c.code) << c.name;
  }
}

TEST(DeviceContextTest, BadArgumentsFailAndLeaveTheContextUsable) {
  const auto target = Bitmap::Create({4, 4});
  auto context = DeviceContext::Create();
  context->Target(target);
  context->BeginDraw();
  const auto red = SolidColorBrush::Create({1, 0, 0, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A brush that reads the bitmap being painted is refused both as the fill and as the opacity
  // brush, since the fill would read pixels it is changing.
  const auto fromTarget = BitmapBrush::Create(target);
  const std::function<void()> bad[] = {
      [&] { context->FillRectangle({0, 0, nan, 4}, *red); },
      [&] { context->DrawEllipse({{2, 2}, std::numeric_limits<float>::infinity(), 1}, *red); },
      [&] { context->FillRectangle({0, 0, 4, 4}, *fromTarget); },
      [&] { context->FillGeometry(*RectangleGeometry::Create({0, 0, 4, 4}), *red, fromTarget.get()); },
      [&] { context->Transform({nan, 0, 0, 1, 0, 0}); },
  };
  for (const auto& call : bad) EXPECT_EQ(CodeOf(call), ErrorCode::InvalidArgument);
  // After five refused calls this fill must still reach the far corner, which also shows that the
  // refused transform did not replace the identity.
  context->FillRectangle({0, 0, 4, 4}, *red);
  context->EndDraw();
  EXPECT_EQ(PixelAt(*target, 3, 3), (Bgra{0, 0, 255, 255}));
}

TEST(DeviceContextTest, CopyReplacesWhereSourceOverBlends) {
  const ColorF halfRed{1, 0, 0, 0.5f};
  struct Case {
    PrimitiveBlend blend;
    Bgra expected;
  };
  // Half red over opaque blue leaves half of each with full alpha. Copy drops the blue and stores
  // the premultiplied brush colour itself, red 128 with alpha 128.
  for (const Case& c : {Case{PrimitiveBlend::SourceOver, {128, 0, 128, 255}},
                        Case{PrimitiveBlend::Copy, {0, 0, 128, 128}}}) {
    const auto picture = Drawn({4, 4}, [&](DeviceContext& dc) {
      dc.Clear(ColorF{0, 0, 1, 1});
      dc.PrimitiveBlend(c.blend);
      dc.FillRectangle({1, 1, 3, 3}, *SolidColorBrush::Create(halfRed));
    });
    EXPECT_TRUE(Near(PixelAt(*picture, 1, 1), c.expected, 1)) << PixelAt(*picture, 1, 1);
    EXPECT_EQ(PixelAt(*picture, 0, 0), (Bgra{255, 0, 0, 255}));  // outside the shape
  }
  // Copying a transparent colour punches a hole; copying a bitmap at half opacity replaces.
  const auto holes = Drawn({4, 1}, [](DeviceContext& dc) {
    dc.Clear(ColorF{0, 1, 0, 1});
    dc.PrimitiveBlend(PrimitiveBlend::Copy);
    // With the source-over blend a transparent brush would leave the green as it was.
    dc.FillRectangle({0, 0, 2, 1}, *SolidColorBrush::Create({}));
    // The opacity scales the bitmap's colour before it replaces the target, so half red arrives
    // and none of the green shows through.
    dc.DrawBitmap(*Filled({2, 1}, {1, 0, 0, 1}), RectF{2, 0, 4, 1}, 0.5f);
  });
  EXPECT_EQ(PixelAt(*holes, 0, 0), Bgra{});
  EXPECT_TRUE(Near(PixelAt(*holes, 3, 0), {0, 0, 128, 128}, 1)) << PixelAt(*holes, 3, 0);
}

TEST(DeviceContextTest, CopyVersusSourceOverGolden) {
  const auto picture = Drawn({64, 32}, [](DeviceContext& dc) {
    dc.Clear(ColorF{0.2f, 0.4f, 1, 1});
    const auto brush = SolidColorBrush::Create({1, 0.3f, 0, 0.5f});
    // The two ellipses span columns 4 to 28 and 36 to 60, so they never meet, and only the blend
    // in force differs between them.
    dc.FillEllipse({{16, 16}, 12, 12}, *brush);
    dc.PrimitiveBlend(PrimitiveBlend::Copy);
    dc.FillEllipse({{48, 16}, 12, 12}, *brush);
  });
  EXPECT_TRUE(MatchesGolden(*picture, "copy_versus_source_over"));
}

TEST(DeviceContextTest, ClearIgnoresTheTransformAndBlend) {
  const auto picture = Drawn({32, 32}, [](DeviceContext& dc) {
    // Rotated and shrunk like this, a shape of the target's size would miss its corners. The
    // corner pixels checked below therefore show that Clear ignores the transform.
    dc.Transform(Matrix3x2::Rotation(30, {16, 16}) * Matrix3x2::Scale(0.25f, 0.5f));
    dc.PrimitiveBlend(PrimitiveBlend::SourceOver);
    dc.Clear(ColorF{1, 1, 1, 1});
    // This replaces the white instead of blending with it, which would leave alpha at 255. Green
    // 0.5 times alpha 0.5 is 0.25, stored as 64.
    dc.Clear(ColorF{0, 0.5f, 0, 0.5f});
    dc.FillRectangle({8, 8, 24, 24}, *SolidColorBrush::Create({1, 0, 0, 1}));
  });
  EXPECT_EQ(PixelAt(*picture, 0, 0), (Bgra{0, 64, 0, 128}));
  EXPECT_EQ(PixelAt(*picture, 31, 31), (Bgra{0, 64, 0, 128}));
  EXPECT_TRUE(MatchesGolden(*picture, "clear_under_transform"));
}

TEST(DeviceContextTest, FillRulesOnASelfIntersectingPath) {
  const auto picture = Drawn({64, 32}, [](DeviceContext& dc) {
    const auto brush = SolidColorBrush::Create({0.1f, 0.2f, 0.6f, 1});
    dc.FillGeometry(*Star({16, 17}, 15, FillMode::Alternate), *brush);
    dc.FillGeometry(*Star({48, 17}, 15, FillMode::Winding), *brush);
  });
  // The path winds twice around the centre. Two is even, so the alternate rule leaves a hole, and
  // it is not zero, so the winding rule fills it.
  EXPECT_EQ(PixelAt(*picture, 16, 17).a, 0);
  EXPECT_EQ(PixelAt(*picture, 48, 17).a, 255);
  EXPECT_TRUE(MatchesGolden(*picture, "fill_rules"));
}

TEST(DeviceContextTest, TransformAndDpiMapDipsToPixels) {
  auto target = Bitmap::Create({8, 8});
  auto context = DeviceContext::Create();
  context->Target(target);
  // At 192 DPI one unit is two pixels. The square from 0 to 2 moves to 1 to 3 units and so covers
  // pixels 2 to 5, with 1 and 6 just outside.
  context->SetDpi(192, 192);
  context->BeginDraw();
  context->Transform(Matrix3x2::Translation(1, 1));
  context->FillRectangle({0, 0, 2, 2}, *SolidColorBrush::Create({1, 0, 0, 1}));
  context->EndDraw();
  EXPECT_EQ(PixelAt(*target, 1, 1).a, 0);
  EXPECT_EQ(PixelAt(*target, 2, 2).a, 255);
  EXPECT_EQ(PixelAt(*target, 5, 5).a, 255);
  EXPECT_EQ(PixelAt(*target, 6, 6).a, 0);

  // A 2×2 bitmap at 192 DPI is 1×1 DIP: one pixel of a 96 DPI target.

  const auto blue = Filled({2, 2}, {0, 0, 1, 1});
  const auto dense = Bitmap::Create({2, 2}, {PixelFormat::Bgra8Premultiplied, 192, 192});
  // Filled makes bitmaps with the default DPI, so the pixels are copied into one created with the
  // wanted DPI. Copying moves pixels and leaves the DPI of the destination alone.
  dense->CopyFromBitmap({0, 0}, *blue);
  const auto placed = Drawn({4, 4}, [&](DeviceContext& dc) { dc.DrawImage(*dense, {1, 1}); });
  EXPECT_EQ(PixelAt(*placed, 1, 1), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*placed, 2, 2), Bgra{});
}

TEST(DeviceContextTest, SingularTransformsDrawNothing) {
  const auto picture = Drawn({4, 4}, [](DeviceContext& dc) {
    // Scaling x by zero flattens everything to a line and cannot be inverted. Unlike a transform
    // with a NaN, this is no error: shapes and images simply leave no pixel.
    dc.Transform(Matrix3x2::Scale(0, 1));
    dc.FillRectangle({0, 0, 4, 4}, *SolidColorBrush::Create({1, 0, 0, 1}));
    dc.DrawImage(*Filled({2, 2}, {1, 0, 0, 1}));
  });
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) ASSERT_EQ(PixelAt(*picture, x, y), Bgra{});
  }
}

TEST(DeviceContextTest, DrawImageComposesWithItsModeWhateverTheBlend) {
  const Bgra red{0, 0, 255, 255}, blue{255, 0, 0, 255}, none{};
  struct Case {
    CompositeMode mode;
    Bgra inside;   // where the image lies
    Bgra outside;  // elsewhere on the target
  };
  // Image and target are both opaque, so each mode leaves pure blue, pure red or nothing. Outside
  // the image the source counts as transparent, so SourceIn and SourceCopy erase the red there,
  // while BoundedSourceCopy stops at the edge of the image.
  const Case cases[] = {
      {CompositeMode::SourceOver, blue, red},      {CompositeMode::DestinationOver, red, red},
      {CompositeMode::SourceIn, blue, none},       {CompositeMode::DestinationIn, red, none},
      {CompositeMode::SourceOut, none, none},      {CompositeMode::DestinationOut, none, red},
      {CompositeMode::SourceAtop, blue, red},      {CompositeMode::DestinationAtop, red, none},
      {CompositeMode::Xor, none, red},             {CompositeMode::SourceCopy, blue, none},
      {CompositeMode::BoundedSourceCopy, blue, red},
  };
  const auto image = Filled({2, 2}, {0, 0, 1, 1});
  for (const Case& c : cases) {
    const auto picture = Drawn({4, 4}, [&](DeviceContext& dc) {
      dc.Clear(ColorF{1, 0, 0, 1});
      // Set to Copy on purpose: if it influenced DrawImage, the source-over case and several
      // others would not give their expected colours.
      dc.PrimitiveBlend(PrimitiveBlend::Copy);
      // The image covers pixels 1 and 2 each way, so (2, 2) probes the inside and (0, 3) the
      // outside.
      dc.DrawImage(*image, {1, 1}, std::nullopt, InterpolationMode::Linear, c.mode);
    });
    EXPECT_EQ(PixelAt(*picture, 2, 2), c.inside) << int(c.mode);
    EXPECT_EQ(PixelAt(*picture, 0, 3), c.outside) << int(c.mode);
  }
  const auto plus = Drawn({1, 1}, [&](DeviceContext& dc) {
    // Half red and half blue are each stored as 64 with alpha 128. Plus adds them channel by
    // channel, which keeps both colours at 64 and brings alpha to 255.
    dc.Clear(ColorF{0.5f, 0, 0, 0.5f});
    dc.DrawImage(*Filled({1, 1}, {0, 0, 0.5f, 0.5f}), {}, std::nullopt, InterpolationMode::Linear,
                 CompositeMode::Plus);
  });
  EXPECT_TRUE(Near(PixelAt(*plus, 0, 0), {64, 0, 64, 255}, 1)) << PixelAt(*plus, 0, 0);
}

TEST(DeviceContextTest, DrawImageTakesOnlyTheAskedPart) {
  const auto image = Filled({4, 4}, {0, 0, 1, 1});
  const auto picture = Drawn({4, 4}, [&](DeviceContext& dc) {
    dc.Clear(ColorF{1, 0, 0, 1});
    // The asked part keeps its place within the image: with a zero offset it lands on pixels 1 and
    // 2. Were it moved to the offset, pixel (0, 0) would be blue and not cleared.
    dc.DrawImage(*image, {0, 0}, RectF{1, 1, 3, 3}, InterpolationMode::Linear,
                 CompositeMode::SourceCopy);
  });
  EXPECT_EQ(PixelAt(*picture, 1, 1), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*picture, 0, 0), Bgra{});  // copy mode clears outside the asked part
}

TEST(DeviceContextTest, OpacityMaskWeighsTheBrushByTheMaskAlpha) {
  const std::vector<std::uint8_t> ramp = {0, 64, 128, 255};
  // One byte a pixel holds just alpha, so a row of four pixels has a stride of four bytes.
  const auto mask = Bitmap::Create({4, 1}, ramp, 4, {PixelFormat::A8Premultiplied});
  const auto picture = Drawn({4, 1}, [&](DeviceContext& dc) {
    dc.AntialiasMode(AntialiasMode::Aliased);
    dc.FillOpacityMask(*mask, *SolidColorBrush::Create({0, 1, 0, 1}));
  });
  for (std::uint32_t x = 0; x < 4; ++x) {
    // Mask alpha scales the whole premultiplied colour, so green and alpha both equal the mask
    // byte. A mask value of 64 gives green 64 with alpha 64.
    EXPECT_EQ(PixelAt(*picture, x, 0), (Bgra{0, ramp[x], 0, ramp[x]})) << x;
  }
}

TEST(DeviceContextTest, OpacityMaskGolden) {
  const auto mask = Drawn({16, 16}, [](DeviceContext& dc) {
    dc.FillEllipse({{8, 8}, 7, 7}, *SolidColorBrush::Create({0, 0, 0, 1}));
    // Painted over the ellipse, this leaves alpha 1 where the ellipse is opaque and adds 0.4 in
    // the corner outside it, so the mask has soft edges and a partial area.
    dc.FillRectangle({0, 0, 8, 8}, *SolidColorBrush::Create({0, 0, 0, 0.4f}));
  });
  const auto stops = GradientStopCollection::Create(
      std::vector<GradientStop>{{0, {1, 0.8f, 0, 1}}, {1, {0.6f, 0, 0.8f, 1}}});
  const auto picture = Drawn({48, 48}, [&](DeviceContext& dc) {
    dc.Clear(ColorF{1, 1, 1, 1});
    dc.AntialiasMode(AntialiasMode::Aliased);
    // The 16 pixel mask is stretched to 40 pixels, 2.5 times its size. The gradient runs across
    // the 48 pixels of the target and is not fitted to the mask.
    dc.FillOpacityMask(*mask, *LinearGradientBrush::Create({{0, 0}, {48, 48}}, stops),
                       RectF{4, 4, 44, 44}, RectF{0, 0, 16, 16});
  });
  EXPECT_TRUE(MatchesGolden(*picture, "opacity_mask"));
}

TEST(DeviceContextTest, OpacityBrushOnAFill) {
  const auto fade = GradientStopCollection::Create(
      std::vector<GradientStop>{{0, {0, 0, 0, 1}}, {1, {0, 0, 0, 0}}});
  const auto picture = Drawn({256, 1}, [&](DeviceContext& dc) {
    // Opacity falls from one to zero over 256 pixels. The centre of pixel 128 lies at 128.5 / 256,
    // about 0.502, which leaves 0.498 of 255, or 127.
    const auto opacity = LinearGradientBrush::Create({{0, 0}, {256, 0}}, fade);
    dc.FillGeometry(*RectangleGeometry::Create({0, 0, 256, 1}),
                    *SolidColorBrush::Create({0, 0, 1, 1}), opacity.get());
  });
  EXPECT_NEAR(PixelAt(*picture, 0, 0).a, 255, 1);
  EXPECT_NEAR(PixelAt(*picture, 128, 0).b, 127, 2);
  // The opacity brush weighs colour and alpha alike, so a pure blue fill keeps both channels
  // equal.
  EXPECT_EQ(PixelAt(*picture, 128, 0).b, PixelAt(*picture, 128, 0).a);
}

TEST(DeviceContextTest, AliasedFillsCoverWholePixelsOnly) {
  for (AntialiasMode mode : {AntialiasMode::Aliased, AntialiasMode::PerPrimitive}) {
    const auto picture = Drawn({4, 4}, [&](DeviceContext& dc) {
      dc.AntialiasMode(mode);
      // The centres of pixels 0 to 2 lie between 0.4 and 2.6, so aliased drawing fills those
      // pixels completely. Antialiased drawing covers a pixel on the left edge by 0.6 and the
      // corner by 0.36, which gives several alpha values.
      dc.FillRectangle({0.4f, 0.4f, 2.6f, 2.6f}, *SolidColorBrush::Create({1, 1, 1, 1}));
    });
    std::set<int> alphas;
    for (std::uint32_t y = 0; y < 4; ++y) {
      for (std::uint32_t x = 0; x < 4; ++x) alphas.insert(PixelAt(*picture, x, y).a);
    }
    if (mode == AntialiasMode::Aliased) {
      EXPECT_EQ(alphas, (std::set<int>{0, 255}));
      EXPECT_EQ(PixelAt(*picture, 2, 2).a, 255);
    } else {
      EXPECT_GT(alphas.size(), 2u);
    }
  }
}

TEST(DeviceContextTest, TargetCanChangeWhileDrawing) {
  const auto first = Bitmap::Create({2, 2});
  const auto second = Bitmap::Create({2, 2});
  auto context = DeviceContext::Create();
  context->Target(first);
  context->BeginDraw();
  context->Clear(ColorF{1, 0, 0, 1});
  // The switch takes effect at once within the same drawing: the green clear below goes to second
  // only, and first keeps its red.
  context->Target(second);
  context->Clear(ColorF{0, 1, 0, 1});
  // No longer the target, first may now be a source, whereas drawing a target into itself is
  // refused. Its two by two pixels shrink into one, which its uniform red makes exact.
  context->DrawBitmap(*first, RectF{0, 0, 1, 1});
  context->EndDraw();
  EXPECT_EQ(PixelAt(*first, 1, 1), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*second, 0, 0), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*second, 1, 1), (Bgra{0, 255, 0, 255}));
}
