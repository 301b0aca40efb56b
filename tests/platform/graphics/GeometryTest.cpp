/*
 * Checks the outline and area answers of geometries: length, point and tangent at a length,
 * bounds, the relation of two filled areas, streaming, and the error codes for misuse. Shapes are
 * mostly built through Path, which runs a callback against an open sink and closes it, since a
 * path refuses to answer while its sink is open. Expected values come from plain arithmetic or,
 * for a cubic without symmetry, from SampleCubic, which measures the curve independently of the
 * flattening under test. Errors are compared as codes that CodeOf takes from a callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "TestPictures.h"
#include "platform/graphics/EllipseGeometry.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/TransformedGeometry.h"

using namespace Platform::Graphics;
using Platform::Graphics::Testing::CodeOf;

namespace {

// Curves are measured on a flattened outline, so lengths and points are compared within the same
// tolerance that the flattening uses by default.
constexpr float kTolerance = DefaultFlatteningTolerance;

// The callback runs before Path returns, so callers may capture locals by reference. Close has to
// come before the return: measuring a path whose sink is still open fails with WrongState.
std::shared_ptr<PathGeometry> Path(const std::function<void(GeometrySink&)>& build) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  build(*sink);
  sink->Close();
  return path;
}

// The figure is hollow and open, so it adds no area and no closing side; the measured length is
// that of the curve alone.
std::shared_ptr<PathGeometry> Cubic(PointF a, PointF b, PointF c, PointF d) {
  return Path([&](GeometrySink& s) {
    s.BeginFigure(a, FigureBegin::Hollow);
    s.AddBezier({b, c, d});
    s.EndFigure(FigureEnd::Open);
  });
}

// A square ring: the inner square is a hole under the alternate rule; under the winding rule
// it stays filled because both squares turn the same way.
std::shared_ptr<PathGeometry> Ring(FillMode mode) {
  return Path([&](GeometrySink& s) {
    s.SetFillMode(mode);
    // Inset 0 gives the square from 0 to 100 and inset 30 the one from 30 to 70. Corners are
    // listed in the same order for both, so a point in the middle is circled twice: even under the
    // alternate rule, non-zero under the winding rule.
    for (float inset : {0.0f, 30.0f}) {
      s.BeginFigure({inset, inset}, FigureBegin::Filled);
      s.AddLines(std::vector<PointF>{{100 - inset, inset}, {100 - inset, 100 - inset}, {inset, 100 - inset}});
      s.EndFigure(FigureEnd::Closed);
    }
  });
}

// Arc length of a cubic by dense sampling, as the reference for the flattened answers.
struct Sampled {
  double length;
  // The point that lies half the length along the curve, which on an uneven cubic is not the point
  // at parameter 0.5.
  PointF half;
};
// Sums the chords between evenly spaced parameters, then looks up where the running length reaches
// half. The result is a sample and not an interpolated point, so it can be off by up to one chord,
// which is tiny at 200000 steps.
Sampled SampleCubic(PointF a, PointF b, PointF c, PointF d) {
  // The cubic in Bernstein form, worked out in double so that rounding stays small over the many
  // additions; t = 0 gives a and t = 1 gives d.
  auto at = [&](double t) {
    const double u = 1 - t;
    return std::pair{u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                     u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
  };
  constexpr int n = 200000;
  // Entry i holds the length from the start to sample i. The extra entry is the start itself, with
  // length 0.
  std::vector<double> along(n + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const auto p = at(double(i - 1) / n), q = at(double(i) / n);
    along[i] = along[i - 1] + std::hypot(q.first - p.first, q.second - p.second);
  }
  // The running lengths never decrease, which the binary search relies on. The index found,
  // divided by n, is the curve parameter of the first sample at or past the half.
  const auto it = std::lower_bound(along.begin(), along.end(), along[n] / 2);
  const auto p = at(double(it - along.begin()) / n);
  return {along[n], {float(p.first), float(p.second)}};
}

double Distance(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TEST(GeometryTest, LengthsOfKnownShapes) {
  const auto circle = EllipseGeometry::Create({{50, 50}, 100, 100});
  EXPECT_NEAR(circle->ComputeLength(), 2 * std::numbers::pi * 100, kTolerance);
  // The transform is applied before measuring, so doubling both axes doubles the circumference
  // from about 628.3 to 1256.6.
  EXPECT_NEAR(circle->ComputeLength(Matrix3x2::Scale(2, 2)), 4 * std::numbers::pi * 100, kTolerance);
  // A coarser tolerance of 4 is asked for here, and the allowed error grows to match it.
  EXPECT_NEAR(circle->ComputeLength({}, 4), 2 * std::numbers::pi * 100, 4);

  // The rectangle is given by its edges, not by a size: 30 wide and 40 high, so the perimeter is 2
  // * (30 + 40) = 140.
  EXPECT_FLOAT_EQ(RectangleGeometry::Create({10, 20, 40, 60})->ComputeLength(), 140);
  // An open figure has no closing side; a hollow one still has length.
  const auto open = Path([](GeometrySink& s) {
    s.BeginFigure({0, 0}, FigureBegin::Hollow);
    s.AddLine({30, 40});
    s.AddLine({30, 0});
    s.EndFigure(FigureEnd::Open);
  });
  // The sides are 50 (a 30-40-50 triangle) and 40. A closing side back to the start would add 30
  // and give 120.
  EXPECT_FLOAT_EQ(open->ComputeLength(), 90);

  // This cubic has no symmetry to lean on, so its length is taken from the samples.
  const Sampled s = SampleCubic({0, 0}, {10, 90}, {120, -40}, {100, 60});
  EXPECT_NEAR(Cubic({0, 0}, {10, 90}, {120, -40}, {100, 60})->ComputeLength(), s.length, kTolerance);
}

TEST(GeometryTest, PointAndTangentAtHalfTheLengthOfACubic) {
  // Symmetric about x = 50: half way is the top of the arch, heading right.
  const auto arch = Cubic({0, 0}, {0, 100}, {100, 100}, {100, 0});
  // At t = 0.5 the curve is at x = (3 * 100 + 100) / 8 = 50 and y = (3 * 100 + 3 * 100) / 8 = 75.
  // The derivative there is (150, 0), hence the unit tangent (1, 0).
  const PointDescription top = arch->ComputePointAtLength(arch->ComputeLength() / 2);
  EXPECT_LE(Distance(top.point, {50, 75}), kTolerance);
  EXPECT_NEAR(top.unitTangent.x, 1, 1e-3);
  EXPECT_NEAR(top.unitTangent.y, 0, 1e-3);

  const Sampled s = SampleCubic({0, 0}, {10, 90}, {120, -40}, {100, 60});
  const auto skewed = Cubic({0, 0}, {10, 90}, {120, -40}, {100, 60});
  // The length asked for comes from the samples and not from the geometry, so an error in its own
  // total cannot cancel out here.
  EXPECT_LE(Distance(skewed->ComputePointAtLength(float(s.length / 2)).point, s.half), kTolerance);

  const auto quadratic = Path([](GeometrySink& sink) {
    sink.BeginFigure({0, 0}, FigureBegin::Filled);
    sink.AddQuadraticBezier({{50, 100}, {100, 0}});
    sink.EndFigure(FigureEnd::Open);
  });
  // Symmetric about x = 50 again; at t = 0.5 the height is 2 * 0.25 * 100 = 50, half that of the
  // control point.
  EXPECT_LE(Distance(quadratic->ComputePointAtLength(quadratic->ComputeLength() / 2).point, {50, 50}),
            kTolerance);
}

TEST(GeometryTest, PointAtLengthClampsToTheOutline) {
  const auto line = Path([](GeometrySink& s) {
    s.BeginFigure({10, 10}, FigureBegin::Filled);
    s.AddLine({10, 50});
    s.EndFigure(FigureEnd::Open);
  });
  struct Case {
    float length;
    PointF point;
  };
  // The line is 40 long and runs down from y = 10. A length of 12 ends at y = 22, -5 and NaN fall
  // back to the start, and 400 stops at the end.
  for (const Case& c : {Case{-5, {10, 10}}, Case{0, {10, 10}}, Case{12, {10, 22}}, Case{400, {10, 50}},
                        Case{std::numeric_limits<float>::quiet_NaN(), {10, 10}}}) {
    const PointDescription d = line->ComputePointAtLength(c.length);
    EXPECT_LE(Distance(d.point, c.point), 1e-4) << c.length;
    // The tangent is defined at both clamped ends too, and keeps the direction of the line.
    EXPECT_EQ(d.unitTangent, (PointF{0, 1})) << c.length;
  }
  // Past a first figure, the second figure's points follow without a jump in length.
  const auto two = Path([](GeometrySink& s) {
    s.BeginFigure({0, 0}, FigureBegin::Filled);
    s.AddLine({10, 0});
    s.EndFigure(FigureEnd::Open);
    s.BeginFigure({0, 100}, FigureBegin::Filled);
    s.AddLine({0, 110});
    s.EndFigure(FigureEnd::Open);
  });
  // The gap between the end of the first figure and the start of the second adds nothing: 10 + 10
  // = 20. Length 15 is therefore 5 into the second figure, at (0, 105).
  EXPECT_FLOAT_EQ(two->ComputeLength(), 20);
  EXPECT_LE(Distance(two->ComputePointAtLength(15).point, {0, 105}), 1e-4);
}

TEST(GeometryTest, EmptyPathsHaveDefinedAnswers) {
  const auto empty = Path([](GeometrySink&) {});
  EXPECT_EQ(empty->ComputeLength(), 0);
  // With no outline to walk, any length gives the origin and a tangent pointing right, so callers
  // get a unit vector and not a zero one or NaN.
  const PointDescription d = empty->ComputePointAtLength(10);
  EXPECT_EQ(d.point, (PointF{0, 0}));
  EXPECT_EQ(d.unitTangent, (PointF{1, 0}));
  EXPECT_EQ(empty->Bounds(), RectF{});
  EXPECT_EQ(empty->CompareWithGeometry(*RectangleGeometry::Create({0, 0, 10, 10})),
            GeometryRelation::Disjoint);
  // Asked from both sides, because an empty geometry may be either the receiver or the argument.
  EXPECT_EQ(RectangleGeometry::Create({0, 0, 10, 10})->CompareWithGeometry(*empty),
            GeometryRelation::Disjoint);
  // A lone start point: no length, and the point is that start.
  const auto dot = Path([](GeometrySink& s) {
    s.BeginFigure({3, 4}, FigureBegin::Filled);
    s.EndFigure(FigureEnd::Closed);
  });
  EXPECT_EQ(dot->ComputeLength(), 0);
  // Length 1 is past the end of an outline of length 0, so this is the clamping case at its
  // smallest.
  EXPECT_EQ(dot->ComputePointAtLength(1).point, (PointF{3, 4}));
}

TEST(GeometryTest, RelationsBetweenFilledAreas) {
  const auto square = RectangleGeometry::Create({0, 0, 100, 100});
  const auto rect = [](RectF r) { return RectangleGeometry::Create(r); };
  struct Case {
    const char* name;
    std::shared_ptr<const Geometry> first;
    std::shared_ptr<const Geometry> second;
    // Applied to the second geometry alone, before the comparison. Translation by -190 brings the
    // square at 200 to 220 to 10 to 30, inside the first.
    Matrix3x2 secondTransform;
    // Read from the first geometry: Contains means that the first holds the second, IsContained
    // that the second holds the first.
    GeometryRelation expected;
  };
  // Touching is not overlapping: a shared edge counts as Disjoint, and a circle that touches the
  // square's sides from within is still contained. Equal areas could be called either way; the
  // answer is fixed as IsContained.
  const Case cases[] = {
      {"far apart", square, rect({200, 0, 300, 100}), {}, GeometryRelation::Disjoint},
      {"sharing an edge", square, rect({100, 0, 200, 100}), {}, GeometryRelation::Disjoint},
      {"inner square", square, rect({25, 25, 75, 75}), {}, GeometryRelation::Contains},
      {"outer square", square, rect({-10, -10, 110, 110}), {}, GeometryRelation::IsContained},
      {"same square", square, square, {}, GeometryRelation::IsContained},
      {"corner overlap", square, rect({50, 50, 150, 150}), {}, GeometryRelation::Overlap},
      {"moved inside", square, rect({200, 200, 220, 220}), Matrix3x2::Translation(-190, -190),
       GeometryRelation::Contains},
      {"inscribed circle", square, EllipseGeometry::Create({{50, 50}, 50, 50}), {},
       GeometryRelation::Contains},
      {"circle in square", EllipseGeometry::Create({{50, 50}, 50, 50}), square, {},
       GeometryRelation::IsContained},
      {"in the hole, alternate", Ring(FillMode::Alternate), rect({40, 40, 60, 60}), {},
       GeometryRelation::Disjoint},
      {"in the hole, winding", Ring(FillMode::Winding), rect({40, 40, 60, 60}), {},
       GeometryRelation::Contains},
      {"across the ring", Ring(FillMode::Alternate), rect({20, 40, 60, 60}), {},
       GeometryRelation::Overlap},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.first->CompareWithGeometry(*c.second, c.secondTransform), c.expected) << c.name;
  }
}

// Prepared once, the area answers each comparison as CompareWithGeometry does, Disjoint or not.
TEST(GeometryTest, AFilledAreaMeetsWhatCompareWithGeometryFindsNotDisjoint) {
  const auto rect = [](RectF r) { return RectangleGeometry::Create(r); };
  // The triangles end open, so the third side is missing from the outline while the figure is
  // still begun as filled.
  const auto triangle = [](PointF a, PointF b, PointF c) {
    return Path([&](GeometrySink& s) {
      s.BeginFigure(a, FigureBegin::Filled);
      s.AddLine(b);
      s.AddLine(c);
      s.EndFigure(FigureEnd::Open);
    });
  };
  // A loop that crosses itself, filled even-odd, as a selection outline may.
  const auto loop = Path([](GeometrySink& s) {
    // The end at (60, -20) is not the start, so this area too has a side that was never drawn.
    s.BeginFigure({0, 0}, FigureBegin::Filled);
    s.AddBezier({{120, -40}, {120, 140}, {0, 100}});
    s.AddBezier({{-60, 60}, {160, 20}, {60, -20}});
    s.EndFigure(FigureEnd::Open);
  });
  const auto hollow = Path([](GeometrySink& s) {
    s.BeginFigure({0, 0}, FigureBegin::Hollow);
    s.AddLines(std::vector<PointF>{{100, 0}, {100, 100}});
    s.EndFigure(FigureEnd::Closed);
  });
  // The order matters, as the checks after the loop pick areas by index: 0 is the square, 1 and 2
  // are the rings. The last is a circle of radius 0.2, small enough to sit inside most shapes it
  // overlaps.
  const std::shared_ptr<const Geometry> areas[] = {rect({0, 0, 100, 100}), Ring(FillMode::Alternate),
                                                   Ring(FillMode::Winding), loop, hollow,
                                                   EllipseGeometry::Create({{50, 50}, 0.2f, 0.2f})};
  // Indexed below as well: 2 is the rectangle in the hole, 3 overlaps the square by about 0.1, and
  // 4 by about 0.0001.
  const std::shared_ptr<const Geometry> others[] = {
      rect({200, 0, 300, 100}),                          // far
      rect({100, 0, 200, 100}),                          // along an edge
      rect({40, 40, 60, 60}),                            // in a hole
      rect({99.9f, 10, 101, 90}),                        // a sliver across an edge
      rect({99.9999f, 10, 101, 90}),                     // overlapping by less than noise
      triangle({10, 10}, {30, 12}, {15, 35}),            // inside
      triangle({-50, -50}, {150, -50}, {50, 150}),        // around
      triangle({90, 50}, {130, 40}, {120, 80}),          // across
      triangle({50, 50}, {50.1f, 50}, {50, 50.1f}),      // a speck
      hollow,
  };
  for (std::size_t i = 0; i < std::size(areas); ++i) {
    // Prepared once for the whole inner loop, so an answer that disturbed the prepared area would
    // spoil the ones after it.
    const FilledArea area(*areas[i]);
    for (std::size_t j = 0; j < std::size(others); ++j) {
      // The comparison is asked with the other shape first. That is fine because whether two areas
      // are disjoint does not depend on the order, unlike Contains and IsContained.
      EXPECT_EQ(area.Meets(*others[j]), others[j]->CompareWithGeometry(*areas[i]) != GeometryRelation::Disjoint)
          << "area " << i << ", other " << j;
    }
  }
  // The loop shows that both ways agree, not that they are right. These four fix the answer itself
  // at the noise limit and in the ring's middle under both fill rules.
  EXPECT_TRUE(FilledArea(*areas[0]).Meets(*others[3]));
  EXPECT_FALSE(FilledArea(*areas[0]).Meets(*others[4]));
  EXPECT_FALSE(FilledArea(*areas[1]).Meets(*others[2]));
  EXPECT_TRUE(FilledArea(*areas[2]).Meets(*others[2]));
  // Too large to compare: refused when prepared, as the comparison refuses it.
  EXPECT_EQ(CodeOf([&] { FilledArea(*rect({0, 0, 1e30f, 1e30f})); }), CodeOf([&] {
              others[0]->CompareWithGeometry(*rect({0, 0, 1e30f, 1e30f}));
            }));
  // Without this, the equality above would also hold if both codes were 0.
  EXPECT_NE(CodeOf([&] { FilledArea(*rect({0, 0, 1e30f, 1e30f})); }), 0);
}

TEST(GeometryTest, HollowFiguresHaveNoAreaOrBounds) {
  const auto hollow = Path([](GeometrySink& s) {
    s.BeginFigure({0, 0}, FigureBegin::Hollow);
    s.AddLines(std::vector<PointF>{{100, 0}, {100, 100}});
    s.EndFigure(FigureEnd::Closed);
  });
  EXPECT_EQ(hollow->CompareWithGeometry(*RectangleGeometry::Create({0, 0, 100, 100})),
            GeometryRelation::Disjoint);
  EXPECT_EQ(hollow->Bounds(), RectF{});
  // A right triangle with legs of 100. The figure is closed, so the hypotenuse, about 141.4,
  // counts although it was never added as a line.
  EXPECT_FLOAT_EQ(hollow->ComputeLength(), 100 + 100 + 100 * std::numbers::sqrt2_v<float>);
}

TEST(GeometryTest, BoundsFollowCurvesAndTransforms) {
  const auto arch = Path([](GeometrySink& s) {
    s.BeginFigure({0, 0}, FigureBegin::Filled);
    s.AddBezier({{0, 100}, {100, 100}, {100, 0}});
    s.EndFigure(FigureEnd::Closed);
  });
  const RectF b = arch->Bounds();
  // The control points reach y = 100 but the curve turns back at 75, so bounds taken from the
  // control points would fail.
  EXPECT_FLOAT_EQ(b.bottom, 75);
  // Bottom is left out on both sides, as it was compared with float tolerance just before; the
  // other edges have to be exact.
  EXPECT_EQ((RectF{b.left, b.top, b.right}), (RectF{0, 0, 100}));
  const auto moved = TransformedGeometry::Create(arch, Matrix3x2::Translation(5, 5));
  EXPECT_FLOAT_EQ(moved->Bounds().bottom, 80);
  EXPECT_FLOAT_EQ(moved->ComputeLength(), arch->ComputeLength());
  // The transform is applied to the outline before its bounds are taken: the right edge goes from
  // 100 to 200.
  EXPECT_FLOAT_EQ(arch->Bounds(Matrix3x2::Scale(2, 2)).right, 200);
}

TEST(GeometryTest, SinkRefusesCallsOutOfOrder) {
  using Step = std::function<void(PathGeometry&, GeometrySink&)>;
  const auto begin = [](GeometrySink& s) { s.BeginFigure({0, 0}, FigureBegin::Filled); };
  struct Case {
    const char* name;
    // Gets the path as well as the sink, since some mistakes are made on the path while its sink
    // is still open.
    Step step;
    std::int32_t code;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In the last case a figure has been begun, so the call order is right and the NaN alone can be
  // the reason for the error.
  const Case cases[] = {
      {"line before a figure", [](PathGeometry&, GeometrySink& s) { s.AddLine({1, 1}); },
       ErrorCode::WrongState},
      {"end before a figure", [](PathGeometry&, GeometrySink& s) { s.EndFigure(FigureEnd::Open); },
       ErrorCode::WrongState},
      {"figure in a figure", [&](PathGeometry&, GeometrySink& s) { begin(s); begin(s); },
       ErrorCode::WrongState},
      {"close in a figure", [&](PathGeometry&, GeometrySink& s) { begin(s); s.Close(); },
       ErrorCode::WrongState},
      {"use while open", [](PathGeometry& p, GeometrySink&) { p.ComputeLength(); },
       ErrorCode::WrongState},
      {"open twice", [](PathGeometry& p, GeometrySink&) { p.Open(); }, ErrorCode::WrongState},
      {"write after close",
       [](PathGeometry&, GeometrySink& s) { s.Close(); s.SetFillMode(FillMode::Winding); },
       ErrorCode::WrongState},
      {"non-finite point", [&](PathGeometry&, GeometrySink& s) { begin(s); s.AddLine({nan, 0}); },
       ErrorCode::InvalidArgument},
  };
  for (const Case& c : cases) {
    // A fresh path for each case, because a step leaves its sink part way through a figure or
    // closed.
    auto path = PathGeometry::Create();
    auto sink = path->Open();
    EXPECT_EQ(CodeOf([&] { c.step(*path, *sink); }), c.code) << c.name;
  }
}

TEST(GeometryTest, NonFiniteOrHugeCoordinatesAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const auto square = RectangleGeometry::Create({0, 0, 1, 1});
  // The two scales are finite on their own, but 3e38 * 10 exceeds the float range and their
  // product holds an infinity. The last matrix is finite as well and is refused for the size it
  // gives the shape.
  const std::function<void()> bad[] = {
      [&] { RectangleGeometry::Create({0, 0, nan, 1}); },
      [&] { EllipseGeometry::Create({{0, 0}, inf, 1}); },
      [&] { TransformedGeometry::Create(square, Matrix3x2::Scale(3e38f, 1) * Matrix3x2::Scale(10, 1)); },
      [&] { square->ComputeLength(Matrix3x2::Translation(inf, 0)); },
      [&] { square->CompareWithGeometry(*square, Matrix3x2::Scale(1e30f, 1e30f)); },
  };
  for (const auto& call : bad) EXPECT_EQ(CodeOf(call), ErrorCode::InvalidArgument);
}

TEST(GeometryTest, StreamCopiesEveryFigure) {
  const auto ring = Ring(FillMode::Winding);
  auto copy = PathGeometry::Create();
  auto sink = copy->Open();
  ring->Stream(*sink);
  // The test opened the sink and closes it itself after streaming; the copy can be queried only
  // from here on.
  sink->Close();
  EXPECT_EQ(copy->FigureCount(), 2u);
  // Three lines for each of the two squares. The closing sides are not segments of their own, or
  // there would be 8.
  EXPECT_EQ(copy->SegmentCount(), 6u);
  EXPECT_EQ(copy->GetFillMode(), FillMode::Winding);
  EXPECT_FLOAT_EQ(copy->ComputeLength(), ring->ComputeLength());
}
