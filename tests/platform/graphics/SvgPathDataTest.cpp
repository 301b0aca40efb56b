#include "platform/graphics/SvgPathData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/graphics/SvgLimits.h"

using namespace Platform::Graphics;

namespace {

void ExpectNear(const RectF& actual, const RectF& expected, float tolerance) {
  EXPECT_NEAR(actual.left, expected.left, tolerance);
  EXPECT_NEAR(actual.top, expected.top, tolerance);
  EXPECT_NEAR(actual.right, expected.right, tolerance);
  EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

}  // namespace

TEST(SvgPathDataTest, ReadsEveryCommandIntoAbsoluteForm) {
  struct Case {
    const char* text;
    const char* absolute;
  };
  const Case cases[] = {
      {"M10 20 L30 40", "M10 20 L30 40"},
      {"m10 20 l5 5 h10 v-5 H0 V0", "M10 20 L15 25 L25 25 L25 20 L0 20 L0 0"},
      // A moveto's further pairs are lines, relative after a relative moveto.
      {"M1 2 3 4 5 6", "M1 2 L3 4 L5 6"},
      {"m1 2 3 4 5 6", "M1 2 L4 6 L9 12"},
      {"M0 0 c1 1 2 2 3 3 s4 4 5 5", "M0 0 C1 1 2 2 3 3 C4 4 7 7 8 8"},
      // S and T reflect only a control point of their own kind just before them.
      {"M0 0 L10 0 S20 10 30 0", "M0 0 L10 0 C10 0 20 10 30 0"},
      {"M0 0 Q10 10 20 0 T40 0", "M0 0 Q10 10 20 0 Q30 -10 40 0"},
      {"M0 0 C0 0 5 5 10 0 T20 0", "M0 0 C0 0 5 5 10 0 Q10 0 20 0"},
      // Flags need no separator; radii and rotation are kept as written.
      {"M0 0 a25 25 0 1010 10", "M0 0 A25 25 0 1 0 10 10"},
      {"M0 0 A-5,5,30,0,1,10,0", "M0 0 A-5 5 30 0 1 10 0"},
      // After a close, a drawing command starts a new subpath where the closed one began.
      {"M5 5 L10 5 Z l1 1", "M5 5 L10 5 Z M5 5 L6 6"},
      {"M5 5 L10 5 z m1 1 l1 0", "M5 5 L10 5 Z M6 6 L7 6"},
      {"  M.5-.5L1e1,2E-1 0.5.5  ", "M0.5 -0.5 L10 0.2 L0.5 0.5"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const SvgPathData data = SvgPathData::Parse(c.text);
    EXPECT_EQ(data.ToString(), c.absolute) << c.text;
    EXPECT_TRUE(data.IsComplete()) << c.text;
    EXPECT_EQ(SvgPathData::Parse(data.ToString()).ToString(), data.ToString()) << c.text;
  }
}

TEST(SvgPathDataTest, MalformedDataStopsBeforeTheFaultySegment) {
  struct Case {
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {"M10 10 L20 20 30", "M10 10 L20 20"},            // an implicit repeat missing its y
      {"M10 10 L20 20 X 5 5", "M10 10 L20 20"},         // unknown command
      {"L10 10 M0 0", ""},                              // data must begin with a moveto
      {"10 10", ""},
      {"M10 10 Z 5 5", "M10 10 Z"},                     // a close takes no numbers
      {"M10 10 L20,,20", "M10 10"},                     // two commas
      {"M10 10 L20 20,", "M10 10 L20 20"},              // a trailing comma
      {"M10 10 A5 5 0 2 0 20 20", "M10 10"},           // a flag other than 0 or 1
      {"M0 0 L1e39 0", "M0 0"},                         // beyond float range
      {"M0 0 l3e38 0 l3e38 0", "M0 0 L3e+38 0"},        // summed beyond float range
      {"M0 0 L5 5 #", "M0 0 L5 5"},
  };
  for (const Case& c : cases) {
    const SvgPathData data = SvgPathData::Parse(c.text);
    EXPECT_EQ(data.ToString(), c.kept) << c.text;
    EXPECT_FALSE(data.IsComplete()) << c.text;
  }
}

TEST(SvgPathDataTest, SegmentsBeyondTheLimitAreAnError) {
  std::string text = "M0 0";
  for (std::size_t i = 0; i < SvgLimits::ListItems + 10; ++i) text += " L1 1";
  const SvgPathData data = SvgPathData::Parse(text);
  EXPECT_FALSE(data.IsComplete());
  EXPECT_EQ(data.Commands().size(), SvgLimits::ListItems);
}

TEST(SvgPathDataTest, ArcsFollowTheEndPointRules) {
  struct Case {
    const char* text;
    RectF bounds;
  };
  const Case cases[] = {
      // Four arcs join (0, 0) and (100, 0) on a circle of radius 50: the flags choose which.
      {"M0 0 A50 50 0 0 1 100 0", {0, -50, 100, 0}},
      {"M0 0 A50 50 0 0 0 100 0", {0, 0, 100, 50}},
      {"M0 0 A60 60 0 1 1 100 0", {-10, -93.17f, 110, 0}},
      {"M0 0 A60 60 0 0 1 100 0", {0, -26.83f, 100, 0}},
      // Radii too small to reach are scaled up until they do: a half circle again.
      {"M0 0 A1 1 0 0 1 100 0", {0, -50, 100, 0}},
      // A zero radius is a line; a rotated ellipse keeps its shape.
      {"M0 0 A0 20 0 0 1 100 10", {0, 0, 100, 10}},
      {"M0 0 A50 25 90 1 1 0 100", {0, 0, 25, 100}},
  };
  for (const Case& c : cases) {
    const auto geometry = SvgPathData::Parse(c.text).CreatePathGeometry(FillMode::Winding);
    // A hollow figure would report no bounds: every subpath is filled.
    ExpectNear(geometry->Bounds(), c.bounds, 0.05f);
  }
  // A whole circle drawn as two half arcs is as long as its circumference.
  const auto circle =
      SvgPathData::Parse("M0 50 A50 50 0 0 1 100 50 A50 50 0 0 1 0 50Z").CreatePathGeometry(FillMode::Winding);
  EXPECT_NEAR(circle->ComputeLength(Matrix3x2::Identity(), 0.01f), 2 * std::numbers::pi * 50, 0.1);
}

TEST(SvgPathDataTest, GeometryKeepsSubpathsAndTheFillMode) {
  const SvgPathData data = SvgPathData::Parse("M0 0 H10 V10 Z M20 20 Q25 30 30 20 L20 20");
  for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
    const auto geometry = data.CreatePathGeometry(mode);
    EXPECT_EQ(geometry->GetFillMode(), mode);
    EXPECT_EQ(geometry->FigureCount(), 2u);
    EXPECT_EQ(geometry->SegmentCount(), 4u);
  }
  EXPECT_TRUE(SvgPathData().IsEmpty());
  EXPECT_EQ(SvgPathData().CreatePathGeometry(FillMode::Winding)->FigureCount(), 0u);
}
