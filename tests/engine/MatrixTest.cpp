// The placement of a layer: each branch of the transform, checked by where it sends points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Matrix.h"
#include "platform/runtime/Exceptions.h"

using Inkora::Matrix;
using Platform::Graphics::Matrix4x4;
using Platform::Graphics::PointF;

namespace {

// The using-declaration makes SetOriginalSize public here, so a test can give a placement its
// picture size directly.
struct Placement : Matrix {
  using Matrix::SetOriginalSize;
};

// Treats p as a homogeneous point with z 0 and w 1, then divides by the resulting w. Affine
// placements leave w at 1; a perspective one would give wrong positions without the division.
PointF Map(const Matrix4x4& m, PointF p) {
  const auto r = m.Transform({p.x, p.y, 0, 1});
  return {r[0] / r[3], r[1] / r[3]};
}

// setUp runs on a fresh Placement, then from must land on to. The calls inside setUp are ordered
// on purpose where a case depends on it.
struct Case {
  std::string name;
  std::function<void(Placement&)> setUp;
  PointF from;
  PointF to;
};

}  // namespace

TEST(MatrixTest, PlacementsSendPointsWhereExpected) {
  const std::vector<Case> cases = {
      {"plain: translation moves the top-left corner", [](Placement& m) {
         m.SetOriginalSize(800, 600);
         m.TranslationX(5);
         m.TranslationY(7);
       }, {0, 0}, {5, 7}},
      {"plain: a set width scales", [](Placement& m) {
         // Set before the original size, the width survives it and scales x by 400 / 800, while
         // the unset height takes 600 and leaves y alone.
         m.Width(400);
         m.SetOriginalSize(800, 600);
       }, {800, 600}, {400, 600}},
      {"centred: the picture stays where it was", [](Placement& m) {
         // The corner lies (400, 300) from the picture's centre, and the translation says where
         // that centre goes: 400 + 400, 300 + 300.
         m.SetOriginalSize(800, 600);
         m.IsCenterTranslation(true);
         m.TranslationX(400);
         m.TranslationY(300);
       }, {800, 600}, {800, 600}},
      {"centred: skew 45 shears x by y", [](Placement& m) {
         // Relative to the centre the point is (0, 50); tan 45° adds 50 to x, and with no
         // translation the centre sits at the origin.
         m.SetOriginalSize(100, 100);
         m.IsCenterTranslation(true);
         m.SkewX(45);
       }, {50, 100}, {50, 50}},
      {"centred: horizontal flip mirrors x about the centre", [](Placement& m) {
         m.SetOriginalSize(800, 600);
         m.IsCenterTranslation(true);
         m.TranslationX(400);
         m.TranslationY(300);
         m.FlipHorizontal();
       }, {0, 0}, {800, 0}},
      {"centred: rotation 90 about the centre", [](Placement& m) {
         // A quarter turn takes +x to +y: (50, 0) from the centre becomes (0, 50).
         m.SetOriginalSize(100, 100);
         m.IsCenterTranslation(true);
         m.Rotation(90);
       }, {100, 50}, {0, 50}},
      {"plain: horizontal flip mirrors y and moves back", [](Placement& m) {
         // Without centring, y is negated and then moved down by the height, so 0 becomes 600.
         m.SetOriginalSize(800, 600);
         m.FlipHorizontal();
       }, {0, 0}, {0, 600}},
      {"plain: vertical flip mirrors x", [](Placement& m) {
         // Unlike the other flip there is no move back, so x ends up negative.
         m.SetOriginalSize(800, 600);
         m.FlipVertical();
       }, {10, 0}, {-10, 0}},
      {"mask rotated 90 swaps the origin for its translation", [](Placement& m) {
         // The origin itself is unmoved by turning about it, so the result shows only the
         // translation back, whose x and y are exchanged.
         m.SetOriginalSize(100, 100);
         m.IsMask(true);
         m.SetRotationOriginPoint({10, 30});
         m.Rotation(90);
       }, {10, 30}, {30, 10}},
      {"mask rotated 45 keeps the origin", [](Placement& m) {
         m.SetOriginalSize(100, 100);
         m.IsMask(true);
         m.SetRotationOriginPoint({10, 30});
         m.Rotation(45);
       }, {10, 30}, {10, 30}},
      {"mask rotated -90 counts as 90", [](Placement& m) {
         m.SetOriginalSize(100, 100);
         m.IsMask(true);
         m.SetRotationOriginPoint({10, 30});
         // Neither the sign nor the extra half degree stops this from being taken as a quarter
         // turn.
         m.Rotation(-90.5f);
       }, {10, 30}, {30, 10}},
      {"not a mask: rotation 90 keeps the origin", [](Placement& m) {
         m.SetOriginalSize(100, 100);
         m.SetRotationOriginPoint({10, 30});
         m.Rotation(90);
       }, {10, 30}, {10, 30}},
      {"centre rotation turns about the rotation point", [](Placement& m) {
         // (100, 50) is (50, 0) from the rotation point, turns to (0, 50), and the translation
         // then adds (50, 50).
         m.SetOriginalSize(100, 100);
         m.IsCenterRotation(true);
         m.SetRotationPoint({50, 50});
         m.TranslationX(50);
         m.TranslationY(50);
         m.Rotation(90);
       }, {100, 50}, {50, 100}},
      {"perspective ignores the in-plane rotation", [](Placement& m) {
         m.SetOriginalSize(100, 100);
         m.IsPerspective(true);
         m.Rotation(90);
         m.TranslationX(3);
       }, {100, 50}, {103, 50}},
      {"an explicit matrix wins", [](Placement& m) {
         m.SetOriginalSize(100, 100);
         m.TranslationX(1000);
         // x is 2 * 1 + 5 and y is 3 * 1 + 6; the translation of 1000 plays no part.
         m.SetMatrix(2, 0, 0, 0, 3, 0, 5, 6);
       }, {1, 1}, {7, 9}},
      {"an explicit identity hands back to the computed one", [](Placement& m) {
         m.SetOriginalSize(100, 100);
         m.TranslationX(1000);
         m.SetMatrix(2, 0, 0, 0, 3, 0, 5, 6);
         // Identity means no explicit matrix, so the earlier translation counts again: 1 + 1000.
         // Taken literally it would leave the point at (1, 1).
         m.SetMatrix(1, 0, 0, 0, 1, 0, 0, 0);
       }, {1, 1}, {1001, 1}},
  };
  for (const Case& c : cases) {
    // A new placement for each case keeps flips and sizes from leaking into the next; the
    // tolerance below absorbs rounding in the sines and cosines.
    Placement m;
    c.setUp(m);
    const PointF p = Map(m.ComputeTransform(), c.from);
    EXPECT_NEAR(p.x, c.to.x, 1e-3) << c.name;
    EXPECT_NEAR(p.y, c.to.y, 1e-3) << c.name;
  }
}

TEST(MatrixTest, SizesScaleAndDefaults) {
  Placement m;
  EXPECT_EQ(m.Alpha(), 1);
  // -1 marks a size not set yet; the first original size fills it in.
  EXPECT_EQ(m.Width(), -1);
  EXPECT_EQ(m.Height(), -1);
  m.SetOriginalSize(800, 600);
  EXPECT_EQ(m.Width(), 800);
  EXPECT_EQ(m.Height(), 600);
  EXPECT_EQ(m.Scale(), 1.0);
  m.SetOriginalSize(400, 300);  // a set size stays
  EXPECT_EQ(m.Width(), 800);
  // Scale is the kept width over the new original one, 800 / 400.
  EXPECT_EQ(m.Scale(), 2.0);
}

TEST(MatrixTest, PerspectiveDepthAndFlipsTwice) {
  Placement m;
  m.SetOriginalSize(100, 100);
  m.IsCenterTranslation(true);
  EXPECT_EQ(m.ComputeTransform().m[2][3], 0);
  m.Depth(1000);
  // The perspective term is -1 / depth, and stays 0 until a depth is set.
  EXPECT_FLOAT_EQ(m.ComputeTransform().m[2][3], -0.001f);

  Placement flipped;
  flipped.SetOriginalSize(100, 80);
  const Matrix4x4 before = flipped.ComputeTransform();
  flipped.FlipHorizontal();
  EXPECT_NE(flipped.ComputeTransform(), before);
  flipped.FlipHorizontal();
  // Compared exactly: a second flip must restore the state itself, not multiply in another mirror
  // that could leave rounding behind.
  EXPECT_EQ(flipped.ComputeTransform(), before);
}

TEST(MatrixTest, EverySetterBumpsTheVersionAndDisposeRefuses) {
  Placement m;
  auto last = m.Version();
  // Each call here really changes something, since setting a value already held leaves the version
  // alone.
  const std::vector<std::function<void()>> setters = {
      [&] { m.Alpha(0.5f); }, [&] { m.Rotation(1); }, [&] { m.FlipVertical(); },
      [&] { m.SetRotationPoint({1, 2}); }, [&] { m.SetMatrix(1, 0, 0, 0, 1, 0, 3, 0); },
      [&] { m.SetOriginalSize(5, 5); },
  };
  for (const auto& set : setters) {
    set();
    EXPECT_GT(m.Version(), last);
    last = m.Version();
  }
  // The value held already changes nothing: an idle editor rebuilds nothing.
  const std::vector<std::function<void()>> same = {
      [&] { m.Alpha(0.5f); }, [&] { m.Rotation(1); }, [&] { m.SetRotationPoint({1, 2}); },
      [&] { m.SetMatrix(1, 0, 0, 0, 1, 0, 3, 0); }, [&] { m.SetOriginalSize(5, 5); }, [&] { m.TranslationX(0); },
  };
  // FlipVertical is absent because it toggles and so changes the placement on every call.
  // TranslationX(0) matches the untouched default.
  for (const auto& set : same) {
    set();
    EXPECT_EQ(m.Version(), last);
  }
  m.Dispose();
  // A second Dispose must be harmless; afterwards both getters and the transform throw.
  m.Dispose();
  EXPECT_THROW(m.Alpha(), Platform::Runtime::ObjectDisposedException);
  EXPECT_THROW(m.ComputeTransform(), Platform::Runtime::ObjectDisposedException);
}
