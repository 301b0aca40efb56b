// The growing curve measure against the path geometry that holds the same figure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/graphics/CurveMeasure.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/PathGeometry.h"

using namespace Platform::Graphics;

namespace {

// Holds no start point: a curve begins where the one before it ended, or at the start of the
// figure.
struct Segment {
  PointF c1, c2, end;
};

// The figure is left open so that no closing line adds to the length the measure is compared with.
std::shared_ptr<PathGeometry> GeometryOf(PointF start, const std::vector<Segment>& segments) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure(start, FigureBegin::Filled);
  for (const auto& s : segments) sink->AddBezier({s.c1, s.c2, s.end});
  sink->EndFigure(FigureEnd::Open);
  sink->Close();
  return path;
}

}  // namespace

TEST(CurveMeasureTest, GrowsToTheSameLengthsAndPointsAsTheGeometry) {
  const PointF start{3, 4};
  std::vector<Segment> segments;
  // Forty joined curves, each ending 10 further right, with control points that swing up and down
  // so that the lengths vary.
  for (int i = 0; i < 40; ++i) {
    const float x = 10.0f * i;
    segments.push_back({{x + 2, 40 * std::sin(i * 0.9f)}, {x + 7, -25 + i * 1.5f}, {x + 10, 5.0f * (i % 3)}});
  }
  CurveMeasure measure;
  measure.Begin(start);
  std::vector<Segment> sofar;
  for (const auto& s : segments) {
    measure.AddBezier(s.c1, s.c2, s.end);
    sofar.push_back(s);
    // Builds the geometry anew for each prefix, so an error is caught at the curve that causes it
    // and not just in the final total.
    const auto geometry = GeometryOf(start, sofar);
    ASSERT_NEAR(measure.Length(), geometry->ComputeLength(), 1e-3) << sofar.size();
  }
  const auto geometry = GeometryOf(start, segments);
  // Growing distances (the cursor moves on) and then a jump back.
  std::vector<double> distances;
  // Runs up to 20 past the end, so the answers beyond the last curve are compared too.
  for (double d = 0; d < measure.Length() + 20; d += 7.25) distances.push_back(d);
  // Going back to 13 after the far end shows that an earlier query does not spoil a nearer one.
  distances.push_back(13);
  for (double d : distances) {
    const auto ours = measure.PointAtLength(d);
    const auto theirs = geometry->ComputePointAtLength(static_cast<float>(d));
    EXPECT_NEAR(ours.point.x, theirs.point.x, 1e-2) << d;
    EXPECT_NEAR(ours.point.y, theirs.point.y, 1e-2) << d;
  }
}

TEST(CurveMeasureTest, StraightLengthsAreExactAndEmptyFiguresAnswerTheirStart) {
  CurveMeasure measure;
  EXPECT_FALSE(measure.HasBegun());
  // Begin must come first: without a start point the curve has nowhere to begin.
  EXPECT_THROW(measure.AddBezier({0, 0}, {1, 1}, {2, 2}), GraphicsException);
  measure.Begin({0.5f, 2.5f});
  EXPECT_EQ(measure.Length(), 0);
  // With no curves the length is 0, and a distance beyond it still answers the start point.
  EXPECT_EQ(measure.PointAtLength(5).point, (PointF{0.5f, 2.5f}));
  // Collinear controls in order: the chords add up to the exact distance.
  measure.AddBezier({25.5f, 2.5f}, {50.5f, 2.5f}, {100.5f, 2.5f});
  // The chords are 25 + 25 + 50 = 100, and the coordinates are exact in binary, so equality needs
  // no tolerance.
  EXPECT_EQ(measure.Length(), 100.0);
  EXPECT_EQ(measure.SegmentCount(), 1u);
  // A second Begin discards the former figure, so one measure can be used again.
  measure.Begin({0, 0});
  EXPECT_EQ(measure.SegmentCount(), 0u);
  EXPECT_EQ(measure.Length(), 0);
}
