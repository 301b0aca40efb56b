/*
 * Draws strokes into small bitmaps and judges them mainly by the alpha at chosen pixels, sorted
 * into no, partial and full cover so that small rounding differences do not matter. The probes sit
 * where one cap, join or dash offset covers a pixel and another does not. A stroke may go through
 * cairo's stroker or through the library's own, depending on its caps, so several tests repeat a
 * case with a cap that switches the route. Dense dots are compared with what cairo draws directly,
 * and the last test checks which numbers a style accepts.
 */
#include "platform/graphics/StrokeStyle.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/BitmapBrush.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// Needs at least one point, since the first is read unchecked. The figure is hollow, so it has an
// outline to stroke and no area to fill, and the sink is closed before the path is handed out.
std::shared_ptr<PathGeometry> Polyline(const std::vector<PointF>& points, bool closed = false) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure(points[0], FigureBegin::Hollow);
  sink->AddLines(std::span(points).subspan(1));
  sink->EndFigure(closed ? FigureEnd::Closed : FigureEnd::Open);
  sink->Close();
  return path;
}

// The dash style follows from the list: none means solid, anything else custom. Creation refuses a
// custom style without dashes and dashes without a custom style, so the two must be set together.
std::shared_ptr<StrokeStyle> Style(CapStyle start, CapStyle end, CapStyle dash = CapStyle::Flat,
                                   LineJoin join = LineJoin::Miter, std::vector<float> dashes = {},
                                   float offset = 0, float miterLimit = 10) {
  StrokeStyleProperties p{start, end, dash, join, miterLimit,
                          dashes.empty() ? DashStyle::Solid : DashStyle::Custom, offset};
  return StrokeStyle::Create(p, dashes);
}

enum class Cover { None, Partial, Full };

Cover CoverAt(const Bitmap& b, std::uint32_t x, std::uint32_t y) {
  const int a = PixelAt(b, x, y).a;
  // Five levels of slack at either end absorb rounding. Only alpha is looked at, so full cover can
  // be told only with an opaque brush.
  return a >= 250 ? Cover::Full : a <= 5 ? Cover::None : Cover::Partial;
}

// Lets a failed expectation print the cover as a word.
std::ostream& operator<<(std::ostream& out, Cover c) {
  return out << (c == Cover::Full ? "full" : c == Cover::None ? "none" : "partial");
}

const char* Name(CapStyle cap) {
  switch (cap) {
    case CapStyle::Flat: return "flat";
    case CapStyle::Square: return "square";
    case CapStyle::Round: return "round";
    case CapStyle::Triangle: return "triangle";
  }
  return "";
}

}  // namespace

TEST(StrokeTest, ZeroLengthDashesWithRoundCapsDrawDots) {
  const std::vector<PointF> zigzag{{6, 40}, {20, 8}, {34, 40}, {48, 8}, {58, 30}};
  // Dash lengths count in stroke widths: at width 5 the gap of 2 is 10 DIPs. A dash of length 0
  // has no body, so the round caps alone make the dot.
  const auto dotted = Style(CapStyle::Round, CapStyle::Round, CapStyle::Round, LineJoin::Round, {0, 2});
  const auto picture = Drawn({64, 48}, [&](DeviceContext& dc) {
    dc.DrawGeometry(*Polyline(zigzag), *SolidColorBrush::Create({0.8f, 0.1f, 0.2f, 1}), 5,
                    dotted.get());
  });
  EXPECT_TRUE(MatchesGolden(*picture, "dotted_polyline"));
  // Dots one width across, ten DIPs apart along the line: the first at the start, the next at
  // (10.0, 30.8), nothing half way between.
  EXPECT_EQ(CoverAt(*picture, 6, 40), Cover::Full);
  EXPECT_EQ(CoverAt(*picture, 10, 30), Cover::Full);
  // About 5 DIPs from both neighbouring dots, whose radius is 2.5.
  EXPECT_EQ(CoverAt(*picture, 8, 35), Cover::None);

  // Dots without gaps (a pattern of zero length) make a solid line.
  const auto gapless = Style(CapStyle::Round, CapStyle::Round, CapStyle::Round, LineJoin::Round, {0, 0});
  // The pattern never advances along the line, and cairo reports an error for dashes that are all
  // zero, so this case cannot just be passed on to it.
  const auto solid = Drawn({64, 48}, [&](DeviceContext& dc) {
    dc.DrawGeometry(*Polyline(zigzag), *SolidColorBrush::Create({0, 0, 0, 1}), 5, gapless.get());
  });
  EXPECT_EQ(CoverAt(*solid, 8, 35), Cover::Full);
}

// Dots far closer than their width merge into a line; it is drawn as one, and must look like the
// dots cairo draws one by one: cairo's dots are polygons, so their edges lie up to 0.1 pixel
// inside ours, but a dot too many or too few at an end (0.42 pixel apart) would show.
TEST(StrokeTest, DenseDotsLookLikeTheDotsTheyReplace) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure({8, 50}, FigureBegin::Hollow);
  // The curve ends at (80, 20) and the line turns sharply back from there, so a join is compared
  // as well as both ends.
  sink->AddBezier({{20, -10}, {60, 110}, {80, 20}});
  sink->AddLine({40, 30});
  sink->EndFigure(FigureEnd::Open);
  sink->Close();
  // 0.02 widths are 0.24 DIPs, more than half of the 0.42 between dots, so the second round moves
  // the dots at both ends.
  for (float offset : {0.0f, 0.02f}) {
    const auto style = Style(CapStyle::Round, CapStyle::Round, CapStyle::Round, LineJoin::Round,
                             {0, 0.035f}, offset);
    const auto ours = Drawn({96, 64}, [&](DeviceContext& dc) {
      dc.DrawGeometry(*path, *SolidColorBrush::Create({0, 0, 0, 1}), 12, style.get());
    });
    const auto dots = Bitmap::Create({96, 64});
    // cairo draws straight into the bitmap's memory, so the bitmap has to outlive the surface, and
    // the stride must be the bitmap's own.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        dots->Bits(), CAIRO_FORMAT_ARGB32, 96, 64, int(dots->Stride()));
    cairo_t* cr = cairo_create(surface);
    // cairo takes dash lengths and the offset in user units, not in line widths, hence the factor
    // 12: 0.035 becomes 0.42.
    const double dashes[] = {0, 12 * 0.035};
    cairo_set_dash(cr, dashes, 2, offset * 12);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 8, 50);
    cairo_curve_to(cr, 20, -10, 60, 110, 80, 20);
    cairo_line_to(cr, 40, 30);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Destroying the surface finishes any drawing still pending, so it has to come before the
    // pixels are read.
    cairo_surface_destroy(surface);
    for (std::uint32_t y = 0; y < 64; ++y) {
      for (std::uint32_t x = 0; x < 96; ++x) {
        // 24 of 255 is a little under a tenth of a pixel's cover. A dot missing at an end would
        // shift the edge by up to 0.42 pixel, about 107 levels.
        ASSERT_TRUE(Near(PixelAt(*ours, x, y), PixelAt(*dots, x, y), 24))
            << offset << " at " << x << "," << y << ": " << PixelAt(*ours, x, y) << " vs "
            << PixelAt(*dots, x, y);
      }
    }
  }
}

TEST(StrokeTest, StartAndEndCapsOnEitherEnd) {
  // A line 10 DIPs wide along row 10 from x = 10 to x = 30. Probes beyond the start: on the axis
  // (7, 10), off the corner (5, 6), and beside the round (8, 13); mirrored beyond the end.
  struct Probe {
    // A pixel and the cover expected there under each of the four caps.
    std::uint32_t x, y;
    Cover flat, square, round, triangle;
  };
  // The caps reach 5 DIPs out from (10, 10.5). Pixel (5, 6) has its nearest corner 4 out and 3.5
  // up, 5.3 away, so the round misses it. Pixel (8, 13) has its far corner 2 out and 3.5 down:
  // 4.03 away, inside the round, but 2 + 3.5 is more than 5, so the triangle's slope cuts through
  // it.
  const Probe starts[] = {{7, 10, Cover::None, Cover::Full, Cover::Full, Cover::Full},
                          {5, 6, Cover::None, Cover::Full, Cover::None, Cover::None},
                          {8, 13, Cover::None, Cover::Full, Cover::Full, Cover::Partial}};
  auto expected = [](const Probe& p, CapStyle cap) {
    switch (cap) {
      case CapStyle::Flat: return p.flat;
      case CapStyle::Square: return p.square;
      case CapStyle::Round: return p.round;
      case CapStyle::Triangle: return p.triangle;
    }
    return Cover::None;
  };
  const CapStyle caps[] = {CapStyle::Flat, CapStyle::Square, CapStyle::Round, CapStyle::Triangle};
  // All sixteen pairs are drawn, so swapping the two caps or using one for both ends shows up.
  for (CapStyle start : caps) {
    for (CapStyle end : caps) {
      const auto style = Style(start, end);
      const auto picture = Drawn({40, 24}, [&](DeviceContext& dc) {
        // The axis at 10.5 runs through the middle of pixel row 10, and the stroke spans y from
        // 5.5 to 15.5.
        dc.DrawLine({10, 10.5f}, {30, 10.5f}, *SolidColorBrush::Create({0, 0, 0, 1}), 10, style.get());
      });
      for (const Probe& p : starts) {
        EXPECT_EQ(CoverAt(*picture, p.x, p.y), expected(p, start))
            << Name(start) << "-" << Name(end) << " start at " << p.x << "," << p.y;
        // The line is centred in the 40 pixel wide picture, so column x mirrors to 39 - x: 7
        // becomes 32.
        EXPECT_EQ(CoverAt(*picture, 39 - p.x, p.y), expected(p, end))
            << Name(start) << "-" << Name(end) << " end at " << 39 - p.x << "," << p.y;
      }
      EXPECT_EQ(CoverAt(*picture, 20, 10), Cover::Full);
    }
  }
}

TEST(StrokeTest, LineJoinsAtARightAngle) {
  struct Case {
    const char* name;
    LineJoin join;
    float miterLimit;
    Cover corner;  // pixel (33, 33), inside the miter's point and outside the bevel
  };
  // The outer corner is at (35, 35), and the bevel cuts it along x + y = 65. Pixel (33, 33) starts
  // at a sum of 66, outside the bevel, and the round's radius of 5 passes through it. At a right
  // angle the miter is √2, about 1.41, times the stroke width, so a limit of 10 keeps it and a
  // limit of 1 turns it into a bevel.
  const Case cases[] = {{"miter", LineJoin::Miter, 10, Cover::Full},
                        {"bevel", LineJoin::Bevel, 10, Cover::None},
                        {"miter or bevel", LineJoin::MiterOrBevel, 10, Cover::Full},
                        {"miter or bevel past its limit", LineJoin::MiterOrBevel, 1, Cover::None},
                        {"round", LineJoin::Round, 10, Cover::Partial}};
  for (const Case& c : cases) {
    for (CapStyle cap : {CapStyle::Flat, CapStyle::Triangle}) {  // cairo's stroker and ours
      const auto style = Style(cap, cap, CapStyle::Flat, c.join, {}, 0, c.miterLimit);
      const auto picture = Drawn({40, 40}, [&](DeviceContext& dc) {
        dc.DrawGeometry(*Polyline({{10, 30}, {30, 30}, {30, 10}}),
                        *SolidColorBrush::Create({0, 0, 0, 1}), 10, style.get());
      });
      EXPECT_EQ(CoverAt(*picture, 33, 33), c.corner) << c.name << " " << Name(cap);
      // Lies inside the bevel line, its far corner summing to 64, so each join covers it.
      EXPECT_EQ(CoverAt(*picture, 31, 31), Cover::Full) << c.name << " " << Name(cap);
    }
  }
}

TEST(StrokeTest, DashesAreMeasuredInStrokeWidthsFromTheOffset) {
  struct Case {
    const char* name;
    float offset;
    CapStyle endCap;  // a round end cap sends the stroke through our own dasher
    // Whether pixel column x lies in a dash. Two widths on and two off at width 2 are 4 pixels
    // each, a period of 8.
    bool (*on)(int x);
  };
  const Case cases[] = {
      {"cairo", 0, CapStyle::Flat, [](int x) { return x % 8 < 4; }},
      {"cairo with offset", 1, CapStyle::Flat, [](int x) { return (x + 2) % 8 < 4; }},
      {"own", 0, CapStyle::Round, [](int x) { return x % 8 < 4; }},
      {"own with offset", 1, CapStyle::Round, [](int x) { return (x + 2) % 8 < 4; }},
      {"own with negative offset", -1, CapStyle::Round, [](int x) { return (x + 6) % 8 < 4; }},
  };
  for (const Case& c : cases) {
    const auto style = Style(CapStyle::Flat, c.endCap, CapStyle::Flat, LineJoin::Miter, {2, 2}, c.offset);
    // 38 DIPs long: the pattern is off at the end in every case, so the end cap never shows.
    const auto picture = Drawn({40, 2}, [&](DeviceContext& dc) {
      // At width 2 the line fills both rows exactly, and the dashes begin and end on whole pixels,
      // so partial cover would already be an error.
      dc.DrawLine({0, 1}, {38, 1}, *SolidColorBrush::Create({0, 0, 0, 1}), 2, style.get());
    });
    for (int x = 0; x < 36; ++x) {
      EXPECT_EQ(CoverAt(*picture, x, 0), c.on(x) ? Cover::Full : Cover::None) << c.name << " at " << x;
    }
  }
}

TEST(StrokeTest, DashesTooDenseToSeeAreDrawnSolid) {
  // At width 2 a dash and its gap take 4e-6 DIPs, so the 5000 DIP line below would hold over a
  // billion dashes. Painted faithfully they would cover about half of each pixel; full cover is
  // expected instead.
  const auto dense = Style(CapStyle::Flat, CapStyle::Flat, CapStyle::Flat, LineJoin::Miter, {1e-6f, 1e-6f});
  // The round end cap takes the stroke through the library's own dasher.
  const auto denseOwn = Style(CapStyle::Flat, CapStyle::Round, CapStyle::Flat, LineJoin::Miter, {1e-6f, 1e-6f});
  for (const auto& style : {dense, denseOwn}) {
    const auto picture = Drawn({64, 4}, [&](DeviceContext& dc) {
      dc.DrawLine({0, 2}, {5000, 2}, *SolidColorBrush::Create({0, 0, 0, 1}), 2, style.get());
    });
    EXPECT_EQ(CoverAt(*picture, 30, 1), Cover::Full);
  }
}

TEST(StrokeTest, OverlappingPartsOfATranslucentStrokeArePaintedOnce) {
  const auto quad = Bitmap::Create({1, 1});
  quad->CopyFromMemory(std::nullopt, std::vector<std::uint8_t>{0, 0, 255, 255}, 4);
  const auto solid = SolidColorBrush::Create({1, 0, 0, 1}, 0.5f);
  // Wrapping repeats the single red pixel, so the pattern paints one colour along the whole
  // stroke.
  const auto pattern = BitmapBrush::Create(quad, {ExtendMode::Wrap, ExtendMode::Wrap}, 0.5f);
  const auto ownCaps = Style(CapStyle::Triangle, CapStyle::Triangle);
  struct Case {
    const char* name;
    const Brush* brush;
    const StrokeStyle* style;
  };
  for (const Case& c : {Case{"solid", solid.get(), nullptr}, Case{"bitmap", pattern.get(), nullptr},
                        Case{"own caps", solid.get(), ownCaps.get()}}) {
    const auto picture = Drawn({40, 40}, [&](DeviceContext& dc) {
      // The last segment runs down x = 20 and crosses the first one at (20, 20), while (10, 20) is
      // covered by the first alone.
      dc.DrawGeometry(*Polyline({{5, 20}, {35, 20}, {20, 5}, {20, 35}}), *c.brush, 6, c.style);
    });
    EXPECT_EQ(PixelAt(*picture, 20, 20), PixelAt(*picture, 10, 20)) << c.name;
    // One coat at half opacity gives 128; a second one at the crossing would give 0.75 × 255,
    // about 191.
    EXPECT_NEAR(PixelAt(*picture, 10, 20).a, 128, 1) << c.name;
  }
}

TEST(StrokeTest, StyleCreationChecksItsNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    StrokeStyleProperties properties;
    std::vector<float> dashes;
    // Zero means that creation throws nothing.
    std::int32_t code;
  };
  const Case cases[] = {
      {"custom without dashes", {.dashStyle = DashStyle::Custom}, {}, ErrorCode::InvalidArgument},
      {"dashes without custom", {.dashStyle = DashStyle::Dash}, {1, 1}, ErrorCode::InvalidArgument},
      {"negative dash", {.dashStyle = DashStyle::Custom}, {1, -1}, ErrorCode::InvalidArgument},
      {"nan miter", {.miterLimit = nan}, {}, ErrorCode::InvalidArgument},
      {"all zero dashes", {.dashStyle = DashStyle::Custom}, {0, 0}, 0},
      {"odd dashes", {.dashStyle = DashStyle::Custom}, {3}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf([&] { StrokeStyle::Create(c.properties, c.dashes); }), c.code) << c.name;
  }
  // A miter is never shorter than the stroke is wide, so a limit below 1 is raised to 1 instead of
  // being refused.
  EXPECT_EQ(StrokeStyle::Create({.miterLimit = 0})->MiterLimit(), 1);
  // A named dash style brings its own lengths, in stroke widths. The dot is the dash of length 0,
  // which is left to its caps to show.
  EXPECT_EQ(StrokeStyle::Create({.dashStyle = DashStyle::DashDot})->Dashes(),
            (std::vector<float>{2, 2, 0, 2}));
}
