/*
 * Checks a classifier of triangles against a touch outline in two ways: on a plain square whose
 * answers can be worked out by hand, and on random loops where the platform's own geometry
 * comparison gives the expected answer. The classifier may decline with Unsure, so the second
 * check compares just the answers it does give. A single seeded generator feeds both the loops and
 * the triangles, so the order in which values are drawn from it fixes the cases.
 */
#include "engine/brushes/OutlineArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/graphics/PathGeometry.h"

using namespace Inkora;
using namespace Platform::Graphics;

namespace {

std::shared_ptr<Touch> At(float x, float y) {
  auto touch = std::make_shared<Touch>();
  touch->Point({x, y});
  return touch;
}

std::shared_ptr<PathGeometry> Triangle(const std::array<PointF, 3>& corners) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure(corners[0], FigureBegin::Filled);
  sink->AddLine(corners[1]);
  sink->AddLine(corners[2]);
  sink->EndFigure(FigureEnd::Open);
  sink->Close();
  return path;
}

// A wobbly loop of touches round (cx, cy); `twist` makes it cross itself.
std::vector<std::shared_ptr<Touch>> Loop(std::mt19937& random, float cx, float cy, float radius, bool twist) {
  std::uniform_real_distribution<float> wobble(0.7f, 1.3f);
  std::vector<std::shared_ptr<Touch>> touches;
  // Gives 7 to 18 touches.
  const int count = 7 + int(random() % 12);
  for (int i = 0; i < count; ++i) {
    // A plain loop sweeps 2 pi, one turn. A twisted one sweeps 4.5 pi, two and a quarter turns, so
    // it runs over its own path. As i stops at count - 1, the last touch falls one step short of
    // the end and does not repeat the first.
    const float angle = (twist ? 4.5f : 2) * 3.14159265f * float(i) / float(count);
    const float r = radius * wobble(random);
    touches.push_back(At(cx + r * std::cos(angle), cy + r * std::sin(angle)));
  }
  return touches;
}

}  // namespace

TEST(OutlineAreaTest, ClearCasesAreDecidedWithoutTheEdge) {
  const std::vector<std::shared_ptr<Touch>> square{At(0, 0),     At(100, 0),   At(200, 0),  At(200, 100),
                                                   At(200, 200), At(100, 200), At(0, 200),  At(0, 100),
                                                   At(0, 0)};
  const OutlineArea area(square);
  EXPECT_EQ(area.Classify({PointF{90, 90}, PointF{110, 90}, PointF{100, 110}}), OutlineArea::Verdict::Meets);
  EXPECT_EQ(area.Classify({PointF{400, 90}, PointF{420, 90}, PointF{410, 110}}), OutlineArea::Verdict::Misses);
  // Straddling the edge with the incentre inside: a disk inside both.
  EXPECT_EQ(area.Classify({PointF{100, 60}, PointF{100, 140}, PointF{230, 100}}), OutlineArea::Verdict::Meets);
  // Fewer than three touches make no area the platform would compare.
  EXPECT_EQ(OutlineArea({At(0, 0), At(5, 5)}).Classify({PointF{0, 0}, PointF{9, 0}, PointF{0, 9}}),
            OutlineArea::Verdict::Unsure);
}

// Every answer given agrees with the platform's relation, on outlines that cross themselves and
// triangles of every size, slivers and ones that graze the edge included.
TEST(OutlineAreaTest, AgreesWithThePlatformWhereverItDecides) {
  std::mt19937 random(17);
  // The largest loop has radius 40 + 7 * 12 = 124, which the wobble stretches to about 161 round
  // 150, so this range reaches a little past it on both sides.
  std::uniform_real_distribution<float> anywhere(-20, 320), size(0.05f, 60);
  for (int outline = 0; outline < 8; ++outline) {
    const auto touches = Loop(random, 150, 150, 40 + float(outline) * 12, outline % 2 == 1);
    const OutlineArea area(touches);
    const auto path = OutlineArea::Outline(touches, true);
    for (int t = 0; t < 300; ++t) {
      const PointF a{anywhere(random), anywhere(random)};
      const float s = size(random), angle = float(t) * 0.37f;
      // The second and third corners lie s away from a, 1.9 radians apart. For each fifth triangle
      // the third corner's x offset shrinks to a hundredth, which puts it almost straight above or
      // below a.
      const std::array<PointF, 3> corners{
          a, PointF{a.x + s * std::cos(angle), a.y + s * std::sin(angle)},
          PointF{a.x + s * std::cos(angle + 1.9f) * (t % 5 == 0 ? 0.01f : 1), a.y + s * std::sin(angle + 1.9f)}};
      const OutlineArea::Verdict verdict = area.Classify(corners);
      if (verdict == OutlineArea::Verdict::Unsure) continue;
      // Containment in either direction counts as meeting, as does a crossing; Disjoint alone is a
      // miss.
      const bool meets = Triangle(corners)->CompareWithGeometry(*path) != GeometryRelation::Disjoint;
      EXPECT_EQ(verdict == OutlineArea::Verdict::Meets, meets) << "outline " << outline << " triangle " << t;
    }
  }
}
