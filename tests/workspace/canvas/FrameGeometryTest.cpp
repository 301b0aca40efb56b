/*
 * Checks the arithmetic behind the frame's handles without creating views: moving one edge,
 * limiting side, corner and pinch changes, measuring angles and snapping a group's turn. Steps are
 * signed so that a positive value shrinks the box. A refused step shows as false, an empty
 * optional or a loss of zero, depending on the function.
 */
#include "editor/workspace/FrameGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace LumivaPro::Editor::Workspace::FrameGeometry;
using Platform::UI::Point;

namespace {

constexpr double Near = 1e-9;

void ExpectBox(const Box& actual, const Box& expected) {
  EXPECT_NEAR(actual.Left, expected.Left, Near);
  EXPECT_NEAR(actual.Top, expected.Top, Near);
  EXPECT_NEAR(actual.Width, expected.Width, Near);
  EXPECT_NEAR(actual.Height, expected.Height, Near);
  // Compared exactly, as moving an edge has to hand the rotation through untouched.
  EXPECT_EQ(actual.Rotation, expected.Rotation);
}

// The step d runs along the box's own axis, not the screen's, and the expected box is stored
// unturned with its rotation beside it.
struct EdgeCase {
  const char* name;
  Box box;
  Edge edge;
  double d;
  Box expected;
};

class MoveEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

}  // namespace

TEST_P(MoveEdgeTest, TheOppositeEdgeStaysPutOnScreen) {
  const auto& row = GetParam();
  ExpectBox(MoveEdge(row.box, row.edge, row.d), row.expected);
}

// Rotation is about the centre, so resizing a turned box must also shift it. In TopAt90 the bottom
// edge's middle is on screen at (50, 50). With a height of 90 the centre moves to (95, 50), so the
// stored corner becomes (-5, 5).
INSTANTIATE_TEST_SUITE_P(
    Edges, MoveEdgeTest,
    ::testing::Values(
        EdgeCase{"RightAt0", {0, 0, 200, 100, 0}, Edge::Right, 10, {0, 0, 190, 100, 0}},
        EdgeCase{"RightAt90", {0, 0, 200, 100, 90}, Edge::Right, 10, {5, -5, 190, 100, 90}},
        EdgeCase{"TopDown", {0, 0, 200, 100, 0}, Edge::Top, 10, {0, 10, 200, 90, 0}},
        EdgeCase{"BottomAt0", {3, 4, 200, 100, 0}, Edge::Bottom, 10, {3, 4, 200, 90, 0}},
        EdgeCase{"LeftAt0", {3, 4, 200, 100, 0}, Edge::Left, 10, {13, 4, 190, 100, 0}},
        EdgeCase{"LeftGrowsAt180", {0, 0, 200, 100, 180}, Edge::Left, -10, {0, 0, 210, 100, 180}},
        EdgeCase{"TopAt90", {0, 0, 200, 100, 90}, Edge::Top, 10, {-5, 5, 200, 90, 90}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameGeometryTest, SideLimitsAreInclusiveAndAnyStepBelowTheMinimumIsRefused) {
  // Both limits can be reached: 200 - 190 is exactly 10 and 200 + 800 exactly 1000. Steps past
  // zero size and NaN are refused as well.
  EXPECT_TRUE(SideStepAllowed(200, 190, 10, 1000));
  EXPECT_TRUE(SideStepAllowed(200, -800, 10, 1000));
  for (double d : {190.5, 191.0, 250.0, 1e9}) EXPECT_FALSE(SideStepAllowed(200, d, 10, 1000)) << d;
  EXPECT_FALSE(SideStepAllowed(200, -800.5, 10, 1000));
  EXPECT_FALSE(SideStepAllowed(200, std::numeric_limits<double>::quiet_NaN(), 10, 1000));
}

TEST(FrameGeometryTest, ACornerKeepsTheAspectFromTheHorizontalMotion) {
  // The vertical step is the horizontal one times height over width: 20 × 100 / 200 = 10.
  auto dy = CornerStep(200, 100, 20, 10, 2147483648.0);
  ASSERT_TRUE(dy);
  EXPECT_NEAR(*dy, 10, Near);
  dy = CornerStep(200, 100, -100, 10, 2147483648.0);
  ASSERT_TRUE(dy);
  EXPECT_NEAR(*dy, -50, Near);
  // The width of 15 would be allowed, but the height of 100 - 92.5 = 7.5 is not. Both sides must
  // pass.
  EXPECT_FALSE(CornerStep(200, 100, 185, 10, 2147483648.0)) << "the height would fall below the minimum";
  EXPECT_FALSE(CornerStep(200, 100, 200, 10, 2147483648.0));
  EXPECT_FALSE(CornerStep(200, 100, -300, 10, 400)) << "above the maximum";
  EXPECT_FALSE(CornerStep(200, 100, std::numeric_limits<double>::quiet_NaN(), 10, 400));
}

TEST(FrameGeometryTest, APinchLosesSizeAboutTheCentreUnlessItLeavesTheLimits) {
  // The loss is the size times one minus the factor: 200 × 0.01 = 2. Growth gives a negative loss.
  auto loss = PinchLoss(200, 100, 0.99, 10, 2147483648.0);
  EXPECT_NEAR(loss.Width, 2, 1e-12);
  EXPECT_NEAR(loss.Height, 1, 1e-12);
  loss = PinchLoss(200, 100, 0.05, 10, 2147483648.0);
  EXPECT_EQ(loss.Width, 0) << "the height would be 5";
  EXPECT_EQ(loss.Height, 0);
  // Unlike the side limit, the pinch maximum is exclusive: 200 × 3 = 600 is refused.
  loss = PinchLoss(200, 100, 3, 10, 600);
  EXPECT_EQ(loss.Width, 0) << "600 is not below the maximum";
  loss = PinchLoss(200, 100, std::numeric_limits<double>::infinity(), 10, 600);
  EXPECT_EQ(loss.Width, 0);

  loss = GroupPinchLoss(200, 100, 0.9, 10, 10);
  EXPECT_NEAR(loss.Width, 20, 1e-12);
  EXPECT_NEAR(loss.Height, 10, 1e-12);
  loss = GroupPinchLoss(200, 100, 0.09, 10, 10);
  EXPECT_EQ(loss.Width, 0) << "9 high is below the body's minimum";
  loss = GroupPinchLoss(200, 100, 50, 10, 10);
  EXPECT_NEAR(loss.Width, -9800, 1e-9) << "no upper limit for a group";
}

TEST(FrameGeometryTest, AnglesBetweenLinesAndTurnsAboutACentre) {
  const Point centre{100, 50};
  // atan2(50, 0) − atan2(0, −50): from the handle above to a pointer on the right.
  EXPECT_NEAR(AngleBetweenTwoLines(centre, {100, 0}, centre, {150, 50}), -90, Near);
  EXPECT_NEAR(AngleBetweenTwoLines(centre, {100, 0}, centre, {100, 0}), 0, Near);
  // Swapping the two lines flips the sign, so the order of the arguments decides the direction of
  // the turn.
  EXPECT_NEAR(AngleBetweenTwoLines(centre, {150, 50}, centre, {100, 0}), 90, Near);
  const Point turned = RotateAbout({200, 50}, centre, 90);
  EXPECT_NEAR(turned.X, 100, Near);
  EXPECT_NEAR(turned.Y, 150, Near);
}

TEST(FrameGeometryTest, TheGroupSnapTruncatesBeforeTheSignedRemainder) {
  struct Row {
    float in, out;
  };
  // Values snap when the truncated degrees leave a remainder of 0 to 3 by 45: 47 leaves 2 and
  // snaps, 49 leaves 4 and does not, and -47 leaves -2 and is kept. A huge value comes back
  // unchanged.
  for (auto [in, out] : {Row{47.3F, 47}, Row{49.2F, 49.2F}, Row{44.2F, 44.2F}, Row{-47.3F, -47.3F},
                         Row{45.9F, 45}, Row{0.5F, 0}, Row{-0.5F, 0}, Row{-90.7F, -90}, Row{361.1F, 361}, Row{364.1F, 364.1F},
                         Row{3.99F, 3}, Row{4.0F, 4.0F}, Row{1e30F, 1e30F}})
    EXPECT_EQ(SnapGroupRotation(in), out) << in;
  // NaN needs its own check because it is not equal to itself.
  EXPECT_TRUE(std::isnan(SnapGroupRotation(std::numeric_limits<float>::quiet_NaN())));
}
