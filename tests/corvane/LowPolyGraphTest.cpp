/*
 * Runs the packaged low-poly graph over drawn pictures and checks the geometry and colours it
 * returns. The output is a flat list of six floats a triangle, with four colour bytes for each:
 * two triangles that halve the picture, then the mesh, then an all-zero triangle. Loops over the
 * mesh therefore start at 2 and stop one before the end. The helpers turn floats into points so
 * that tests can add up areas, test circles and count distinct vertices.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "CorvaneTestSupport.h"
#include "engine/corvane/VertexGenerator.h"

using namespace Corvane;
using namespace Corvane::Testing;

namespace {

// Ordering by x and then y lets std::set drop repeats; corners merge only when their coordinates
// are exactly equal.
struct P {
  double x, y;
  friend auto operator<=>(const P&, const P&) = default;
};

std::array<P, 3> TriangleAt(const std::vector<float>& f, std::size_t i) {
  return {P{f[6 * i], f[6 * i + 1]}, P{f[6 * i + 2], f[6 * i + 3]}, P{f[6 * i + 4], f[6 * i + 5]}};
}

double Area(const std::array<P, 3>& t) {
  return 0.5 * std::abs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x));
}

// Positive when d lies strictly inside the circle through a, b, c (made counter-clockwise).
double InCircle(std::array<P, 3> t, P d) {
  // The determinant's sign flips with the winding, so a clockwise triangle has two corners swapped
  // first. A corner of the triangle itself gives a row of zeros and therefore 0.
  if ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x) < 0) std::swap(t[1], t[2]);
  const auto row = [&](const P& p) { return std::array{p.x - d.x, p.y - d.y, (p.x - d.x) * (p.x - d.x) + (p.y - d.y) * (p.y - d.y)}; };
  const auto a = row(t[0]), b = row(t[1]), c = row(t[2]);
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

std::size_t Count(const LowPoly& result) { return result.triangles.size() / 6; }

}  // namespace

TEST(LowPolyGraphTest, ThePackagedGraphGivesHalvesTrianglesAndAClosingTriangle) {
  const LowPoly result = RunLowPoly(Photo(200, 150), 15);
  const std::size_t count = Count(result);
  ASSERT_EQ(result.triangles.size() % 6, 0u);
  ASSERT_EQ(result.colours.size(), count * 4);
  ASSERT_GT(count, 20u);
  const std::vector<float> halves(result.triangles.begin(), result.triangles.begin() + 12);
  EXPECT_EQ(halves, (std::vector<float>{0, 0, 200, 0, 200, 150, 0, 0, 200, 150, 0, 150}));
  EXPECT_EQ(std::vector<float>(result.triangles.end() - 6, result.triangles.end()), std::vector<float>(6, 0.0f));
  EXPECT_EQ(std::vector<std::uint8_t>(result.colours.end() - 4, result.colours.end()), std::vector<std::uint8_t>(4, 0));

  double area = 0;
  std::set<P> vertices;
  for (std::size_t i = 2; i + 1 < count; ++i) {
    const auto t = TriangleAt(result.triangles, i);
    EXPECT_GT(Area(t), 0) << i;
    area += Area(t);
    vertices.insert(t.begin(), t.end());
  }
  // The mesh areas must add up to 200 × 150: a gap lowers the sum and an overlap raises it.
  EXPECT_NEAR(area, 30'000.0, 0.5);
  for (std::size_t i = 2; i + 1 < count; ++i) {
    const auto t = TriangleAt(result.triangles, i);
    // This is the Delaunay condition: no mesh vertex lies inside the circle of a mesh triangle.
    // The small tolerance absorbs rounding for points on the circle.
    for (const P& v : vertices) ASSERT_LE(InCircle(t, v), 1e-3) << "triangle " << i;
  }
  // Opaque picture, opaque colours.
  for (std::size_t i = 0; i + 1 < count; ++i) EXPECT_EQ(result.colours[4 * i], 255) << i;
}

TEST(LowPolyGraphTest, RunsRepeat) {
  const Picture picture = Photo(160, 120);
  const LowPoly first = RunLowPoly(picture, 9), second = RunLowPoly(picture, 9);
  EXPECT_EQ(first.triangles, second.triangles);
  EXPECT_EQ(first.colours, second.colours);
}

TEST(LowPolyGraphTest, ASmallerDensityNeverGivesFewerTriangles) {
  const Picture picture = Photo(200, 150);
  std::size_t previous = 0;
  for (int density = 30; density >= 1; --density) {
    const std::size_t count = Count(RunLowPoly(picture, density));
    EXPECT_GE(count, previous) << "density " << density;
    previous = count;
  }
}

TEST(LowPolyGraphTest, DensitiesBelowOneActAsOneUnderTheCap) {
  const Picture picture = Photo(200, 150);
  const LowPoly one = RunLowPoly(picture, 1);
  for (int density : {0, -10}) {
    const LowPoly low = RunLowPoly(picture, density);
    EXPECT_EQ(low.triangles, one.triangles) << density;
    EXPECT_EQ(low.colours, one.colours) << density;
  }
  // A triangulation of n points has fewer than 2n triangles; the 3 covers the two halves and the
  // closing triangle.
  EXPECT_LE(Count(one), 2u * VertexGenerator::MaxVertices + 3);
}

TEST(LowPolyGraphTest, TheVertexCountIsCappedOnLargePictures) {
  const Picture picture = Photo(1200, 900);
  const LowPoly result = RunLowPoly(picture, 1);
  std::set<P> vertices;
  for (std::size_t i = 2; i + 1 < Count(result); ++i) {
    const auto t = TriangleAt(result.triangles, i);
    vertices.insert(t.begin(), t.end());
  }
  EXPECT_LE(vertices.size(), std::size_t(VertexGenerator::MaxVertices));
  // Coming within a tenth of the cap shows that the upper bound above is not met merely because
  // the picture gives few vertices.
  EXPECT_GT(vertices.size(), std::size_t(VertexGenerator::MaxVertices) * 9 / 10);
}

// Median colours: a triangle that lies in one flat half takes exactly that half's colour.
TEST(LowPolyGraphTest, TrianglesInsideAFlatHalfTakeItsColour) {
  const Picture picture = Paint(200, 150, [](std::int32_t x, std::int32_t) {
    return x < 100 ? std::array<std::uint8_t, 4>{30, 60, 200, 255} : std::array<std::uint8_t, 4>{210, 120, 10, 255};
  });
  const LowPoly result = RunLowPoly(picture, 6);
  int left = 0, right = 0;
  for (std::size_t i = 2; i + 1 < Count(result); ++i) {
    const auto t = TriangleAt(result.triangles, i);
    const std::vector<std::uint8_t> colour(result.colours.begin() + std::ptrdiff_t(4 * i), result.colours.begin() + std::ptrdiff_t(4 * i + 4));
    // Corners on x = 100 may belong to either side. Triangles that cross the line cover both
    // colours and are left out.
    if (t[0].x <= 100 && t[1].x <= 100 && t[2].x <= 100) {
      // Colours come out as a, r, g, b, the reverse of the b, g, r, a that Paint takes.
      EXPECT_EQ(colour, (std::vector<std::uint8_t>{255, 200, 60, 30})) << i;
      ++left;
    } else if (t[0].x >= 100 && t[1].x >= 100 && t[2].x >= 100) {
      EXPECT_EQ(colour, (std::vector<std::uint8_t>{255, 10, 120, 210})) << i;
      ++right;
    }
  }
  // Without these counts the test would pass even if no triangle lay within a half.
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 10);
}
