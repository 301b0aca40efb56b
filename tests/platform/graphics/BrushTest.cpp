/*
 * Brushes are checked by the pixels they leave: a test fills a small picture through a
 * DeviceContext and compares chosen pixels with values worked out by hand, with a stored golden
 * picture, or with the source bitmap. Expected values are premultiplied and in blue, green, red,
 * alpha order, while brush colours are written red first. The last test instead checks mostly the
 * error codes given when a brush or its stops cannot be created.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestPictures.h"
#include "platform/graphics/BitmapBrush.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/RadialGradientBrush.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

std::shared_ptr<const GradientStopCollection> Stops(std::vector<GradientStop> stops,
                                                    ExtendMode mode = ExtendMode::Clamp) {
  return GradientStopCollection::Create(stops, mode);
}

// 2×2: blue, green / red, white (premultiplied BGRA, opaque).
std::shared_ptr<Bitmap> Quad() {
  const std::vector<std::uint8_t> bytes = {255, 0, 0, 255, 0, 255, 0, 255,
                                           0, 0, 255, 255, 255, 255, 255, 255};
  // The stride of 8 bytes is two pixels of four bytes, with no padding between rows.
  return Bitmap::Create({2, 2}, bytes, 8);
}

}  // namespace

TEST(BrushTest, SolidColoursClampAndTakeTheBrushOpacity) {
  const auto bright = Drawn({2, 2}, [](DeviceContext& dc) {
    // Each channel is held to 0…1 before it is stored: red 2 becomes 255, green 0.5 becomes 128
    // and blue -1 becomes 0.
    dc.FillRectangle({0, 0, 2, 2}, *SolidColorBrush::Create({2, 0.5f, -1, 1}));
  });
  EXPECT_EQ(PixelAt(*bright, 1, 1), (Bgra{0, 128, 255, 255}));
  const auto faint = Drawn({2, 2}, [](DeviceContext& dc) {
    dc.FillRectangle({0, 0, 2, 2}, *SolidColorBrush::Create({1, 0, 0, 1}, 0.5f));
  });
  // Premultiplication makes the opacity show twice: red and alpha both fall to 128.
  EXPECT_EQ(PixelAt(*faint, 0, 0), (Bgra{0, 0, 128, 128}));
  auto brush = SolidColorBrush::Create({0, 0, 1, 1});
  brush->Opacity(7);
  EXPECT_EQ(brush->Opacity(), 1);
}

TEST(BrushTest, GradientsBlendTheEncodedValues) {
  // Half way from black to white is 50 % of the encoded value, not of the light (which would
  // encode as about 188).
  const auto grey = Drawn({256, 1}, [](DeviceContext& dc) {
    dc.FillRectangle({0, 0, 256, 1},
                     *LinearGradientBrush::Create({{0, 0}, {256, 0}},
                                                  Stops({{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}})));
  });
  // Colours are taken at pixel centres: pixel 127 lies at 127.5 / 256 of the axis, which gives
  // about 127, and pixel 64 gives about 64.
  EXPECT_NEAR(PixelAt(*grey, 127, 0).g, 127, 1);
  EXPECT_NEAR(PixelAt(*grey, 64, 0).r, 64, 1);
  const auto redToBlue = Drawn({256, 1}, [](DeviceContext& dc) {
    dc.FillRectangle({0, 0, 256, 1},
                     *LinearGradientBrush::Create({{0, 0}, {256, 0}},
                                                  Stops({{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}})));
  });
  EXPECT_TRUE(Near(PixelAt(*redToBlue, 127, 0), {128, 0, 128, 255}, 1)) << PixelAt(*redToBlue, 127, 0);
}

TEST(BrushTest, GradientsClampBeyondTheirEnds) {
  const auto stops = Stops({{0.5f, {1, 0, 0, 1}}, {0.25f, {0, 1, 0, 1}}});  // sorted on creation
  EXPECT_EQ(stops->Stops().front().position, 0.25f);
  // The axis runs from x = 10 to 30, so the stops fall at x = 15 and x = 20. Pixels 0 and 39 lie
  // beyond both ends and take the nearest stop's colour, green and red.
  const auto linear = Drawn({40, 1}, [&](DeviceContext& dc) {
    dc.FillRectangle({0, 0, 40, 1}, *LinearGradientBrush::Create({{10, 0}, {30, 0}}, stops));
  });
  EXPECT_EQ(PixelAt(*linear, 0, 0), (Bgra{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(*linear, 39, 0), (Bgra{0, 0, 255, 255}));

  // The second point is an offset from the centre, so the gradient starts at (16, 32). The corner
  // pixel is about 44 from the centre, past the radius of 32, and takes the last stop.
  const auto radial = Drawn({64, 64}, [](DeviceContext& dc) {
    dc.FillRectangle({0, 0, 64, 64},
                     *RadialGradientBrush::Create({{32, 32}, {-16, 0}, 32, 32},
                                                  Stops({{0, {1, 1, 1, 1}}, {1, {0, 0, 0, 1}}})));
  });
  EXPECT_GE(PixelAt(*radial, 16, 32).g, 250);  // at the gradient origin
  EXPECT_EQ(PixelAt(*radial, 63, 0), (Bgra{0, 0, 0, 255}));
  // With a horizontal radius of 0 there is no ellipse to grade across; the fill is expected to be
  // the last stop's blue, even at the centre.
  const auto flat = Drawn({4, 4}, [](DeviceContext& dc) {
    dc.FillRectangle({0, 0, 4, 4},
                     *RadialGradientBrush::Create({{2, 2}, {}, 0, 3},
                                                  Stops({{0, {1, 1, 1, 1}}, {1, {0, 0, 1, 1}}})));
  });
  EXPECT_EQ(PixelAt(*flat, 2, 2), (Bgra{255, 0, 0, 255}));
}

TEST(BrushTest, GradientGolden) {
  const auto stops = Stops({{0, {1, 0, 0, 1}}, {0.3f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0.5f}}});
  const auto picture = Drawn({64, 64}, [&](DeviceContext& dc) {
    // The rectangle ends at row 32 and the ellipse starts at row 34, so the two gradients share
    // stops but never overlap in the golden picture.
    dc.FillRectangle({0, 0, 64, 32}, *LinearGradientBrush::Create({{4, 4}, {60, 28}}, stops));
    dc.FillEllipse({{32, 48}, 30, 14},
                   *RadialGradientBrush::Create({{32, 48}, {10, -4}, 30, 14}, stops, 0.8f));
  });
  EXPECT_TRUE(MatchesGolden(*picture, "gradient"));
}

TEST(BrushTest, BitmapBrushesRepeatClampOrMirror) {
  const auto quad = Quad();
  struct Case {
    ExtendMode mode;
    int (*index)(int);  // which bitmap column or row shows at a target column or row
  };
  // For targets 0 to 5 the indices are 0,1,0,1,0,1 when wrapped, 0,1,1,1,1,1 when clamped and
  // 0,1,1,0,0,1 when mirrored. Six pixels therefore cover the mirror's whole period of four.
  const Case cases[] = {
      {ExtendMode::Wrap, [](int v) { return v % 2; }},
      {ExtendMode::Clamp, [](int v) { return std::min(v, 1); }},
      {ExtendMode::Mirror, [](int v) { return v % 4 < 2 ? v % 2 : 1 - v % 2; }},
  };
  for (const Case& c : cases) {
    // Nearest-neighbour sampling keeps neighbouring colours from blending, so pixels can be
    // compared exactly.
    const auto brush =
        BitmapBrush::Create(quad, {c.mode, c.mode, InterpolationMode::NearestNeighbor});
    const auto picture = Drawn({6, 6}, [&](DeviceContext& dc) { dc.FillRectangle({0, 0, 6, 6}, *brush); });
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        ASSERT_EQ(PixelAt(*picture, x, y), PixelAt(*quad, c.index(x), c.index(y)))
            << int(c.mode) << " at " << x << "," << y;
      }
    }
  }
}

TEST(BrushTest, BitmapBrushTransformAndOpacity) {
  const auto quad = Quad();
  const auto brush = BitmapBrush::Create(
      quad, {ExtendMode::Wrap, ExtendMode::Wrap, InterpolationMode::NearestNeighbor}, 0.5f);
  // Moving the brush right by one makes target column 0 show bitmap column -1, which wraps to
  // column 1.
  brush->Transform(Matrix3x2::Translation(1, 0));
  const auto picture = Drawn({4, 2}, [&](DeviceContext& dc) { dc.FillRectangle({0, 0, 4, 2}, *brush); });
  EXPECT_EQ(PixelAt(*picture, 0, 0), (Bgra{0, 128, 0, 128}));  // half of the green at (1, 0)
  EXPECT_EQ(PixelAt(*picture, 1, 1), (Bgra{0, 0, 128, 128}));  // half of the red at (0, 1)
}

TEST(BrushTest, CreationRefusesWhatCannotBePainted) {
  const auto hidden = Bitmap::Create(
      {2, 2}, {PixelFormat::Bgra8Premultiplied, 96, 96,
               BitmapOptions::CpuRead | BitmapOptions::CannotDraw});
  EXPECT_EQ(CodeOf([&] { BitmapBrush::Create(hidden); }), ErrorCode::InvalidArgument);
  // The null bitmap is not the cause here, since a null bitmap alone is accepted below; different
  // modes on the two axes are what is refused.
  EXPECT_EQ(CodeOf([] {
              BitmapBrush::Create(nullptr, {ExtendMode::Wrap, ExtendMode::Clamp});
            }),
            ErrorCode::NotImplemented);
  EXPECT_EQ(CodeOf([] { GradientStopCollection::Create({}); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([] { LinearGradientBrush::Create({}, nullptr); }), ErrorCode::NullPointer);
  // A brush without a bitmap paints nothing.
  const auto picture = Drawn({2, 2}, [](DeviceContext& dc) {
    dc.FillRectangle({0, 0, 2, 2}, *BitmapBrush::Create(nullptr));
  });
  EXPECT_EQ(PixelAt(*picture, 1, 1), Bgra{});
}
