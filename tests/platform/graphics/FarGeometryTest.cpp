// Shapes that reach far beyond the target draw what shows of them exactly as shapes that end
// just past its edges.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestPictures.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/SvgDocument.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

constexpr SizeU kTarget{100, 100};

// Walks the target's size, not the bitmaps' own, so both must be at least 100 × 100. Equality is
// exact, with no tolerance.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
  for (std::uint32_t y = 0; y < kTarget.height; ++y)
    for (std::uint32_t x = 0; x < kTarget.width; ++x)
      if (PixelAt(a, x, y) != PixelAt(b, x, y)) return false;
  return true;
}

// A shape with its corner at (10, 10) and a curved right side. All four x coordinates that define
// the curve are at least `far`, and a Bézier curve stays within the hull of its points, so for far
// = 150 it lies wholly right of the target. Only the straight top and left edges can show.
std::shared_ptr<PathGeometry> BulgingPath(float far) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure({10, 10}, FigureBegin::Filled);
  sink->AddLine({far, 10});
  sink->AddBezier({{2 * far, 10}, {2 * far, far}, {far, far}});
  sink->AddLine({10, far});
  sink->EndFigure(FigureEnd::Closed);
  sink->Close();
  return path;
}

}  // namespace

TEST(FarGeometryTest, ShapesReachingFarDrawWhatShowsAsShapesEndingNearBy) {
  // Translucent paint makes a pixel that is covered twice differ from one covered once.
  const auto paint = SolidColorBrush::Create({0.2f, 0.4f, 0.9f, 0.8f});
  struct Case {
    const char* name;
    std::function<void(DeviceContext&, float far)> draw;
  };
  // Each case takes the far distance as its one variable, and whatever depends on it must stay
  // past pixel 100 even at 150. The rounded rectangle's corners, for instance, begin at x = 130
  // and y = 120, and the 6 wide stroke on the far edge covers 147 to 153.
  const Case cases[] = {
      {"a filled rectangle", [&](DeviceContext& dc, float far) { dc.FillRectangle({10, 10, far, far}, *paint); }},
      {"a rounded rectangle",
       [&](DeviceContext& dc, float far) { dc.FillRoundedRectangle({{10, 10, far, far}, 20, 30}, *paint); }},
      {"a stroked rectangle",
       [&](DeviceContext& dc, float far) { dc.DrawRectangle({10, 10, far, far}, *paint, 6); }},
      {"a stroked rectangle starting far away",
       [&](DeviceContext& dc, float far) { dc.DrawRectangle({-far, 10, 50, 60}, *paint, 6); }},
      {"a rounded outline", [&](DeviceContext& dc, float far) {
         dc.DrawRoundedRectangle({{10, 10, far, far}, 20, 20}, *paint, 5);
       }},
      {"a path with a curve, filled", [&](DeviceContext& dc, float far) { dc.FillGeometry(*BulgingPath(far), *paint); }},
      {"a path with a curve, stroked",
       [&](DeviceContext& dc, float far) { dc.DrawGeometry(*BulgingPath(far), *paint, 4); }},
      {"a line", [&](DeviceContext& dc, float far) { dc.DrawLine({10, 30}, {far, 30}, *paint, 3); }},
      {"zoomed in", [&](DeviceContext& dc, float far) {
         // The scale cancels the division: 0.01 lands on pixel 10, far / 1000 on pixel `far`, and
         // the 0.004 stroke is 4 pixels wide. The large coordinates thus arise from the transform
         // and not from the arguments alone.
         dc.Transform(Matrix3x2::Scale(1000, 1000));
         dc.FillRectangle({0.01f, 0.01f, far / 1000, far / 1000}, *paint);
         dc.DrawRectangle({0.02f, 0.02f, far / 1000, far / 1000}, *paint, 0.004f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rounded corners and curves of the near shape lie outside the target too.
    const auto nearBy = Drawn(kTarget, [&](DeviceContext& dc) { c.draw(dc, 150); });
    // Without this check, a case that draws nothing at either distance would pass as equal.
    EXPECT_FALSE(SamePixels(*nearBy, *Drawn(kTarget, [](DeviceContext&) {}))) << "the shape shows";
    // Neighbouring floats are 64 apart near 1e9 and over 268 million apart near 3e15, so
    // arithmetic that mixes the far edge with the near one can lose the near one's position. 3e15
    // is also past the range of a 32-bit integer.
    for (float far : {1e9f, 3e15f}) {
      SCOPED_TRACE(far);
      const auto farAway = Drawn(kTarget, [&](DeviceContext& dc) { c.draw(dc, far); });
      EXPECT_TRUE(SamePixels(*farAway, *nearBy));
    }
  }
}

TEST(FarGeometryTest, TheLargestFloatsStillDraw) {
  const auto paint = SolidColorBrush::Create({1, 0, 0, 1});
  // Just below the largest finite float. The rectangle's width, huge minus -huge, no longer fits
  // in a float and would become infinite.
  constexpr float huge = 3.4e38f;
  const auto filled = Drawn(kTarget, [&](DeviceContext& dc) {
    dc.FillRectangle({-huge, -huge, huge, huge}, *paint);
  });
  for (auto [x, y] : {std::pair{0u, 0u}, {99u, 0u}, {50u, 50u}, {0u, 99u}, {99u, 99u}})
    EXPECT_EQ(PixelAt(*filled, x, y), (Bgra{0, 0, 255, 255}));
  // A stroke through the middle row, and an ellipse whose curve lies far beyond every side.
  const auto stroked = Drawn(kTarget, [&](DeviceContext& dc) { dc.DrawLine({-huge, 50.5f}, {huge, 50.5f}, *paint, 1); });
  // A 1 wide stroke centred on 50.5 spans y from 50 to 51, which is row 50 exactly: full coverage
  // there and nothing on row 49.
  EXPECT_EQ(PixelAt(*stroked, 99, 50), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*stroked, 0, 50), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*stroked, 99, 49), Bgra{});
  // The square of this radius, 1e60, overflows a float, while the target's corners are only some
  // 70 pixels from the centre and so well inside.
  const auto ellipse = Drawn(kTarget, [&](DeviceContext& dc) { dc.FillEllipse({{50, 50}, 1e30f, 1e30f}, *paint); });
  EXPECT_EQ(PixelAt(*ellipse, 0, 0), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*ellipse, 99, 99), (Bgra{0, 0, 255, 255}));
}

TEST(FarGeometryTest, AnSvgRectangleFarWiderThanItsDocumentFillsIt) {
  // The rectangle has no stroke and runs past the right edge only, so all 100 × 100 pixels must be
  // opaque red. The check stops at the first wrong pixel instead of reporting thousands.
  auto document = SvgDocument::Parse(
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)svg"
      R"svg(<rect width="1e9" height="100" fill="#ff0000"/></svg>)svg");
  const auto picture = Drawn(kTarget, [&](DeviceContext& dc) { document->Draw(dc); });
  for (std::uint32_t y = 0; y < 100; ++y)
    for (std::uint32_t x = 0; x < 100; ++x) ASSERT_EQ(PixelAt(*picture, x, y), (Bgra{0, 0, 255, 255})) << x << "," << y;
}

// A dashed outline cut far away goes on with its pattern where the cut left it: what shows is
// what the same outline starting a whole number of periods nearer shows.
TEST(FarGeometryTest, DashesKeepTheirPhaseAcrossAFarCut) {
  const auto opaque = SolidColorBrush::Create({0.1f, 0.5f, 0.2f, 1.0f});
  // At alpha 0.6, dashes or pieces of outline painted over each other would show as a darker
  // patch.
  const auto translucent = SolidColorBrush::Create({0.1f, 0.5f, 0.2f, 0.6f});
  const float dashes[] = {2.5f, 1.5f};  // 10 on, 6 off at width 4: a period of 16 pixels
  const auto flat = StrokeStyle::Create({.dashStyle = DashStyle::Custom}, dashes);
  // With an offset the line starts partway through the pattern, so the phase after the cut has to
  // include it.
  const auto shifted = StrokeStyle::Create({.dashStyle = DashStyle::Custom, .dashOffset = 0.75f}, dashes);
  const auto ownCaps = StrokeStyle::Create({.dashCap = CapStyle::Triangle, .dashStyle = DashStyle::Custom}, dashes);
  // 4 000 003 = 3 + 250 000 periods, and far past what the backend holds.
  constexpr float kFar = 4000003, kNear = 35;
  // The two starts differ by 3 999 968 pixels, which is 249 998 periods of 16, so the visible
  // dashes must coincide. Both are whole numbers below 2^24 and hence exact as floats. For the
  // rectangles, the top and bottom edges each grow by that same whole number of periods, so the
  // phase at every corner is unchanged.
  struct Case {
    const char* name;
    std::function<void(DeviceContext&, float start)> draw;
  };
  const Case cases[] = {
      {"a line", [&](DeviceContext& dc, float start) { dc.DrawLine({-start, 30}, {100, 30}, *opaque, 4, flat.get()); }},
      {"a line with an offset",
       [&](DeviceContext& dc, float start) { dc.DrawLine({-start, 30}, {100, 30}, *opaque, 4, shifted.get()); }},
      {"a translucent outline",
       [&](DeviceContext& dc, float start) { dc.DrawRectangle({-start, 10, 50, 60}, *translucent, 4, flat.get()); }},
      {"an outline with caps of its own",
       [&](DeviceContext& dc, float start) { dc.DrawRectangle({-start, 10, 50, 60}, *opaque, 4, ownCaps.get()); }},
      {"zoomed in", [&](DeviceContext& dc, float start) {
         // Dividing by 8 is exact in binary floating point, so the zoomed line keeps its phase: 4
         // 000 003 / 8 is 500 000.375. The 0.5 stroke becomes 4 pixels wide, giving the same 16
         // pixel period.
         dc.Transform(Matrix3x2::Scale(8, 8));
         dc.DrawLine({-start / 8, 30.f / 8}, {100.f / 8, 30.f / 8}, *opaque, 0.5f, flat.get());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto nearBy = Drawn(kTarget, [&](DeviceContext& dc) { c.draw(dc, kNear); });
    const auto farAway = Drawn(kTarget, [&](DeviceContext& dc) { c.draw(dc, kFar); });
    EXPECT_TRUE(SamePixels(*farAway, *nearBy));
  }
  // The pattern itself, pixel for pixel: dashes start at -3 + 16k and last 10 pixels.
  const auto line = Drawn(kTarget, [&](DeviceContext& dc) { dc.DrawLine({-kFar, 30}, {100, 30}, *opaque, 4, flat.get()); });
  // Row 30 lies inside the stroke, which covers y from 28 to 32, and dashes end on whole pixels,
  // so alpha is either 255 or 0. Pixel 0 gives 3 and is on, pixel 7 gives 10 and is off, and pixel
  // 13 gives 0 and starts the next dash.
  for (std::uint32_t x = 0; x < kTarget.width; ++x)
    EXPECT_EQ(PixelAt(*line, x, 30).a, (x + 3) % 16 < 10 ? 255 : 0) << x;
}
