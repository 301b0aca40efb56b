/*
 * Checks the scale a Viewbox gives its child, where the child lands and whether it can be hit
 * there. The boxes shown are 100 by 100 and aligned to the top left, so the expected rectangles in
 * window coordinates are also those within the box. The test of unbounded sides calls Measure
 * alone and shows nothing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/layout/Viewbox.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

class ViewboxTest : public Lumiva::Testing::UiTest {};

TEST_F(ViewboxTest, ScalesItsChildAsStretchSays) {
  struct Case {
    const char* name;
    Stretch stretch;
    StretchDirection direction;
    Size child;
    double scaleX, scaleY;
    Rect shown;
  };
  // Uniform takes the smaller ratio: 200x100 in 100x100 gives min(0.5, 1) = 0.5, so 100x50 is
  // shown, centred at y = (100 - 50) / 2 = 25. UniformToFill takes the larger, 1, and the 200 wide
  // child starts at x = (100 - 200) / 2 = -50.
  const Case cases[] = {
      {"uniform shrinks", Stretch::Uniform, StretchDirection::Both, {200, 100}, 0.5, 0.5, {0, 25, 100, 50}},
      {"uniform grows", Stretch::Uniform, StretchDirection::Both, {50, 20}, 2, 2, {0, 30, 100, 40}},
      {"fill", Stretch::Fill, StretchDirection::Both, {200, 100}, 0.5, 1, {0, 0, 100, 100}},
      {"uniform to fill", Stretch::UniformToFill, StretchDirection::Both, {200, 100}, 1, 1, {-50, 0, 200, 100}},
      {"none", Stretch::None, StretchDirection::Both, {200, 100}, 1, 1, {-50, 0, 200, 100}},
      {"up only keeps a large child", Stretch::Uniform, StretchDirection::UpOnly, {200, 100}, 1, 1, {-50, 0, 200, 100}},
      {"down only keeps a small child", Stretch::Uniform, StretchDirection::DownOnly, {50, 20}, 1, 1, {25, 40, 50, 20}},
      {"a child of no size", Stretch::Uniform, StretchDirection::Both, {0, 0}, 0, 0, {50, 50, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = std::make_shared<Viewbox>();
    box->Width(100);
    box->Height(100);
    box->HorizontalAlignment(HorizontalAlignment::Left);
    box->VerticalAlignment(VerticalAlignment::Top);
    box->Stretch(c.stretch);
    box->StretchDirection(c.direction);
    auto child = Box(c.child.Width, c.child.Height);
    box->Child(child);
    Show(box);
    EXPECT_DOUBLE_EQ(box->ScaleX(), c.scaleX);
    EXPECT_DOUBLE_EQ(box->ScaleY(), c.scaleY);
    Rect shown = Bounds(*child);
    EXPECT_EQ(shown, c.shown) << shown.X << "," << shown.Y << " " << shown.Width << "x" << shown.Height;
  }
}

TEST_F(ViewboxTest, AnUnboundedSideFollowsTheBoundedOne) {
  auto box = std::make_shared<Viewbox>();
  box->Child(Box(200, 100));
  // The width gives 100 / 200 = 0.5, and the free height follows as 100 * 0.5 = 50. With both
  // sides free nothing bounds the scale and it stays 1.
  box->Measure({100, std::numeric_limits<double>::infinity()});
  EXPECT_EQ(box->DesiredSize(), (Size{100, 50}));
  box->Measure({std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()});
  EXPECT_EQ(box->DesiredSize(), (Size{200, 100}));
}

TEST_F(ViewboxTest, TheScaledChildTakesHitsWhereItIsShown) {
  auto box = std::make_shared<Viewbox>();
  box->Width(100);
  box->Height(100);
  box->HorizontalAlignment(HorizontalAlignment::Left);
  box->VerticalAlignment(VerticalAlignment::Top);
  auto child = Box(200, 100);
  int taps = 0;
  child->Tapped.add([&](const auto&, auto&) { ++taps; });
  box->Child(child);
  Show(box);
  // The child is shown from y = 25 to 75, so 70 hits it and 80 falls in the empty band below.
  Tap({90, 70});
  EXPECT_EQ(taps, 1);
  Tap({90, 80});
  EXPECT_EQ(taps, 1) << "below the scaled child";
}

}  // namespace
