/*
 * Drives one scroll viewer through its properties, ChangeView and simulated pointer input, then
 * checks offsets, zoom, events and hit testing. The fixture shows a viewer whose content overflows
 * it by 400 across and 900 down, and its ViewChanged handler appends to a list that the tests
 * compare or clear. Layout and input effects settle on the dispatcher, so tests that look at
 * content bounds or send input run it until idle before they assert.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

class ScrollViewerTest : public Lumiva::Testing::UiTest {
 protected:
  // A 200 x 100 viewer on a 600 x 1000 box, recording every ViewChanged.
  void SetUp() override {
    UiTest::SetUp();
    viewer = std::make_shared<ScrollViewer>();
    viewer->Width(200);
    viewer->Height(100);
    // Pinned to the top left corner, so that window points are also viewer points: {50, 50} lies
    // inside it and {50, 150} below it.
    viewer->HorizontalAlignment(HorizontalAlignment::Left);
    viewer->VerticalAlignment(VerticalAlignment::Top);
    // A disabled axis holds the content to the viewport's size, so the sideways tests need this
    // one enabled.
    viewer->HorizontalScrollBarVisibility(ScrollBarVisibility::Auto);
    content = Box(600, 1000);
    viewer->Content(Platform::Runtime::Value(std::static_pointer_cast<UIElement>(content)));
    // Keeps just the intermediate flag, in the order the events arrive: true while a movement is
    // still going on, false for a settled change.
    viewer->ViewChanged.add([this](const auto&, const ScrollViewerViewChangedEventArgs& args) {
      changes.push_back(args.IsIntermediate());
    });
    Show(viewer);
  }

  // Sends one mouse wheel event at a window point and lets its effects finish. A negative vertical
  // delta scrolls down; a positive horizontal one scrolls right.
  void Wheel(Point at, int delta, Orientation wheel = Orientation::Vertical) {
    Input().PointerWheelChanged({1, PointerDeviceType::Mouse, at, PointerButton::None}, delta, wheel);
    dispatcher->RunUntilIdle();
  }

  std::shared_ptr<ScrollViewer> viewer;
  std::shared_ptr<Border> content;
  // Grows for the whole test unless the test clears it, so a check on it covers everything since
  // the last clear.
  std::vector<bool> changes;
};

// The scrollable size is the extent less the viewport: 600 - 200 = 400 across and 1000 - 100 = 900
// down.
TEST_F(ScrollViewerTest, SizesFollowContentAndViewport) {
  EXPECT_EQ(viewer->ExtentWidth(), 600);
  EXPECT_EQ(viewer->ExtentHeight(), 1000);
  EXPECT_EQ(viewer->ViewportWidth(), 200);
  EXPECT_EQ(viewer->ViewportHeight(), 100);
  EXPECT_EQ(viewer->ScrollableWidth(), 400);
  EXPECT_EQ(viewer->ScrollableHeight(), 900);
}

// The rows share one viewer and must stay in order: an axis given as nullopt keeps the offset the
// row before left. The second row therefore still expects 30 across, while its 5000 is cut to 900.
TEST_F(ScrollViewerTest, ChangeViewClampsAndRaisesViewChanged) {
  struct Case {
    std::optional<double> horizontal, vertical;
    double expectedHorizontal, expectedVertical;
    bool raised;
  };
  const Case cases[] = {
      {30, 250, 30, 250, true},
      {std::nullopt, 5000, 30, 900, true},
      {-10, std::nullopt, 0, 900, true},
      {0, 900, 0, 900, false},  // nothing changes: no event
      {1e9, -1e9, 400, 0, true},
  };
  for (const auto& c : cases) {
    changes.clear();
    // The last argument turns animation off, so the offsets can be read straight away. The call
    // answers true even for the row that changes nothing.
    EXPECT_TRUE(viewer->ChangeView(c.horizontal, c.vertical, std::nullopt, true));
    EXPECT_EQ(viewer->HorizontalOffset(), c.expectedHorizontal);
    EXPECT_EQ(viewer->VerticalOffset(), c.expectedVertical);
    // One settled event at most per call, although both axes may move in it.
    EXPECT_EQ(changes, c.raised ? std::vector<bool>{false} : std::vector<bool>{});
  }
  // The offsets are already set, but the content moves with the next layout. At 400 across and 0
  // down its left edge stands at -400.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Bounds(*content), Rect(-400, 0, 600, 1000));
  // Not a number cannot be clamped, so the call is refused and the offset stays where the last row
  // put it.
  EXPECT_FALSE(viewer->ChangeView(std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt));
  EXPECT_EQ(viewer->HorizontalOffset(), 400);
}

// A request beyond the range still takes effect at the nearest limit: 8 becomes the 4 set here,
// and 0.01 becomes 0.1, the minimum the viewer starts with.
TEST_F(ScrollViewerTest, ZoomIsClampedToItsRange) {
  viewer->MaxZoomFactor(4);
  viewer->ChangeView(std::nullopt, std::nullopt, 8.0f);
  EXPECT_EQ(viewer->ZoomFactor(), 4.0f);
  viewer->ChangeView(std::nullopt, std::nullopt, 0.01f);
  EXPECT_EQ(viewer->ZoomFactor(), 0.1f);
}

// A delta of 120 is one notch. Two notches at once move twice as far, so the offset goes 48, 48 +
// 96 = 144, then back to 144 - 48 = 96.
TEST_F(ScrollViewerTest, AWheelNotchMoves48Pixels) {
  Wheel({50, 50}, -120);
  EXPECT_EQ(viewer->VerticalOffset(), 48);
  Wheel({50, 50}, -240);
  EXPECT_EQ(viewer->VerticalOffset(), 144);
  Wheel({50, 50}, 120);
  EXPECT_EQ(viewer->VerticalOffset(), 96);
  // Wheel scrolling reports one settled change per event and no intermediate ones.
  EXPECT_EQ(changes, (std::vector<bool>{false, false, false}));
  // Without a vertical axis to scroll, the wheel scrolls across.
  viewer->VerticalScrollMode(ScrollMode::Disabled);
  // The same downward notch now adds its 48 to the horizontal offset, and the vertical one keeps
  // its 96.
  Wheel({50, 50}, -120);
  EXPECT_EQ(viewer->VerticalOffset(), 96);
  EXPECT_EQ(viewer->HorizontalOffset(), 48);
}

TEST_F(ScrollViewerTest, ASidewaysWheelScrollsAcrossOnlyWhereTheViewerCan) {
  // Filled by a handler on the content, which lies inside the viewer and so sees the wheel events
  // whether or not the viewer then uses them.
  std::vector<PointerPointProperties> seen;
  content->PointerWheelChanged.add(
      [&](const auto&, PointerRoutedEventArgs& args) { seen.push_back(args.GetCurrentPoint(nullptr).Properties); });
  // The viewer's own handlers hear only what it left alone.
  int passedOn = 0;
  viewer->PointerWheelChanged.add([&](const auto&, PointerRoutedEventArgs&) { ++passedOn; });
  // Turned to the right shows what is further right.
  Wheel({50, 50}, 120, Orientation::Horizontal);
  EXPECT_EQ(viewer->HorizontalOffset(), 48);
  EXPECT_EQ(viewer->VerticalOffset(), 0);
  // Two notches left from 48 would end at -48; the offset stops at 0.
  Wheel({50, 50}, -240, Orientation::Horizontal);
  EXPECT_EQ(viewer->HorizontalOffset(), 0);
  Wheel({50, 50}, -120);
  EXPECT_EQ(viewer->VerticalOffset(), 48);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].IsHorizontalMouseWheel);
  EXPECT_EQ(seen[1].MouseWheelDelta, -240);
  EXPECT_FALSE(seen[2].IsHorizontalMouseWheel);
  // Never down instead: a viewer that cannot scroll across leaves it to the ones around it.
  viewer->HorizontalScrollMode(ScrollMode::Disabled);
  // Drops the entries of the three wheels above, so that an empty list speaks for the next one
  // alone.
  changes.clear();
  Wheel({50, 50}, 120, Orientation::Horizontal);
  EXPECT_EQ(viewer->HorizontalOffset(), 0);
  EXPECT_EQ(viewer->VerticalOffset(), 48);
  EXPECT_TRUE(changes.empty());
  // Of the four wheels just this last one got past the viewer; the three it scrolled by did not
  // reach its handlers.
  EXPECT_EQ(passedOn, 1);
  EXPECT_EQ(seen.size(), 4u);
}

// The content follows the finger: from 80 up to 20 is 60 pixels, so the offset becomes 60. Changes
// during the drag are intermediate and the closing one is settled.
TEST_F(ScrollViewerTest, ATouchDragPansAndAMouseDragDoesNot) {
  Press({100, 80}, PointerButton::Left, 1, PointerDeviceType::Touch);
  Move({100, 60}, 1, PointerDeviceType::Touch);
  Move({100, 20}, 1, PointerDeviceType::Touch);
  Release({100, 20}, PointerButton::Left, 1, PointerDeviceType::Touch);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(viewer->VerticalOffset(), 60);
  ASSERT_FALSE(changes.empty());
  EXPECT_TRUE(changes.front());
  EXPECT_FALSE(changes.back());

  // The same path with the mouse. Had it panned too, the offset would now be 120.
  Press({100, 80});
  Move({100, 20});
  Release({100, 20});
  dispatcher->RunUntilIdle();
  EXPECT_EQ(viewer->VerticalOffset(), 60);
}

TEST_F(ScrollViewerTest, ADisabledAxisGivesTheContentTheViewportsSize) {
  auto stretchy = Box();
  viewer->Content(Platform::Runtime::Value(std::static_pointer_cast<UIElement>(stretchy)));
  viewer->HorizontalScrollBarVisibility(ScrollBarVisibility::Disabled);
  viewer->VerticalScrollBarVisibility(ScrollBarVisibility::Disabled);
  dispatcher->RunUntilIdle();
  // The box has no size of its own, so it shows exactly what the viewer gives it: the viewport,
  // with nothing left to scroll.
  EXPECT_EQ(Bounds(*stretchy), Rect(0, 0, 200, 100));
  EXPECT_EQ(viewer->ScrollableHeight(), 0);

  auto stack = std::make_shared<StackPanel>();
  auto wide = Box(500, 40);
  stack->Children().Append(wide);
  viewer->Content(Platform::Runtime::Value(std::static_pointer_cast<UIElement>(stack)));
  viewer->VerticalScrollBarVisibility(ScrollBarVisibility::Auto);
  dispatcher->RunUntilIdle();
  // Vertical is free, horizontal takes the viewport's width.
  EXPECT_EQ(stack->DesiredSize().Width, 200);
  // The stack needs a height of 40 but is still arranged over the viewport's full 100. Its 500
  // wide child does not widen it.
  EXPECT_EQ(Bounds(*stack), Rect(0, 0, 200, 100));
}

// Scrolled by 500, the content reaches from -500 to 500 in the viewer's space. It therefore covers
// {50, 150} as well, but that point is below the 100 high viewport and must miss.
TEST_F(ScrollViewerTest, ContentOutsideTheViewportTakesNoHits) {
  viewer->ChangeView(std::nullopt, 500.0, std::nullopt, true);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(VisualTreeHelper::HitTest({50, 50}, window->Content()), content);
  EXPECT_EQ(VisualTreeHelper::HitTest({50, 150}, window->Content()), nullptr);
}

}  // namespace
