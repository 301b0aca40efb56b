/*
 * Checks how flyouts, menus and bare popups are placed, closed and fed with input. The fixture
 * shows a page with a target and a strip, and counts in its members the taps, moves, back requests
 * and closings that the handlers hear. A test shows a popup, pumps the dispatcher so that layout
 * has run, then compares the bounds of the popup layer or sends input and looks at the counters.
 * Bounds read before pumping would not reflect the new position.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/popups/FlyoutBase.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/popups/MenuFlyout.h"
#include "platform/ui/popups/Popup.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

// A page of 400×300 with a 100×50 target at (150, 100) and a strip along the bottom.
class FlyoutTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto canvas = std::make_shared<Canvas>();
    page = Box();
    page->Child(canvas);
    target = Box(100, 50);
    Canvas::SetLeft(*target, 150);
    Canvas::SetTop(*target, 100);
    strip = Box(400, 40);
    Canvas::SetTop(*strip, 260);
    canvas->Children().Append(target);
    canvas->Children().Append(strip);
    page->Tapped.add([this](const auto&, TappedRoutedEventArgs&) { ++pageTaps; });
    strip->PointerMoved.add([this](const auto&, PointerRoutedEventArgs&) { ++stripMoves; });
    // Rises when an Escape press was taken neither by a popup nor by the focused element, so it
    // marks the end of the key's route.
    window->BackRequested.add([this](const auto&, BackRequestedEventArgs&) { ++backRequests; });
    Show(page);
    flyout = std::make_shared<Flyout>();
    flyout->Content(Box(60, 40));
    flyout->Closed.add([this](const auto&, const auto&) { ++closed; });
  }

  // Ignores its argument and measures the front layer, so the result means the given flyout only
  // while that is the sole popup open. With no layer it returns an empty Rect, which equals none
  // of the expected boxes.
  Rect Shown(const std::shared_ptr<FlyoutBase>&) {
    auto layers = window->Popups().Layers();
    return layers.empty() ? Rect() : Bounds(*layers.front().element);
  }

  std::shared_ptr<Border> page, target, strip;
  std::shared_ptr<Flyout> flyout;
  int pageTaps = 0, stripMoves = 0, backRequests = 0, closed = 0;
};

TEST_F(FlyoutTest, ShowsByPlacementOrAtAPointAndStaysInTheWindow) {
  // The flyout's box is 60×40 inside a 1-pixel frame and 12 of padding: 86×66.
  struct Case {
    FlyoutPlacementMode placement;
    Rect expected;
  };
  // The target spans 150 to 250 across and 100 to 150 down. Bottom and Top centre the box on it:
  // 150 + (100 - 86) / 2 = 157, with Top ending at the target's edge, 100 - 66 = 34. Left and
  // Right centre it vertically: 100 + (50 - 66) / 2 = 92, with Left starting at 150 - 86 = 64.
  const Case cases[] = {
      {FlyoutPlacementMode::Bottom, {157, 150, 86, 66}},
      {FlyoutPlacementMode::Top, {157, 34, 86, 66}},
      {FlyoutPlacementMode::Left, {64, 92, 86, 66}},
      {FlyoutPlacementMode::Right, {250, 92, 86, 66}},
  };
  for (const auto& [placement, expected] : cases) {
    flyout->Placement(placement);
    flyout->ShowAt(target);
    dispatcher->RunUntilIdle();
    EXPECT_EQ(Shown(flyout), expected) << static_cast<int>(placement);
    // Closes the flyout so that the next placement starts from a closed one instead of moving an
    // open one.
    flyout->Hide();
  }
  // The point is relative to the target, and the flyout's corner goes there: 150 + 10 = 160 and
  // 100 + 20 = 120.
  flyout->ShowAt(target, {10, 20});
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Shown(flyout), (Rect{160, 120, 86, 66}));
  // Shown again it moves; near the corner it is kept inside the window.
  flyout->ShowAt(target, {240, 190});
  dispatcher->RunUntilIdle();
  // The point asked for is (390, 290) in the window, where an 86×66 box would run past 400×300. It
  // is pushed back to 400 - 86 = 314 and 300 - 66 = 234.
  EXPECT_EQ(Shown(flyout), (Rect{314, 234, 86, 66}));
  // The second ShowAt on an open flyout must reuse its layer, not stack another.
  EXPECT_EQ(window->Popups().Layers().size(), 1u);
}

TEST_F(FlyoutTest, ShowingAtAnElementNotShownFailsAndChangesNothing) {
  // Never added to the page, so it has no place in the window to anchor to. A null target must
  // fail in the same way, and neither attempt may leave a layer behind.
  auto loose = Box(10, 10);
  EXPECT_THROW(flyout->ShowAt(loose), Platform::Runtime::InvalidOperationException);
  EXPECT_THROW(flyout->ShowAt(nullptr), Platform::Runtime::InvalidOperationException);
  EXPECT_FALSE(flyout->IsOpen());
  EXPECT_TRUE(window->Popups().Empty());
}

TEST_F(FlyoutTest, AnOutsideTapClosesItAndGoesNoFurther) {
  int opening = 0, opened = 0;
  flyout->Opening.add([&](const auto&, const auto&) { ++opening; });
  flyout->Opened.add([&](const auto&, const auto&) { ++opened; });
  flyout->ShowAt(target);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(opening, 1);
  EXPECT_EQ(opened, 1);
  // Takes the real bounds, so the inside tap below hits the flyout whatever its default placement
  // is.
  Rect shown = Shown(flyout);
  // A tap inside keeps it.
  Tap({shown.X + 5, shown.Y + 5});
  EXPECT_TRUE(flyout->IsOpen());
  Tap({10, 10});
  EXPECT_FALSE(flyout->IsOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(pageTaps, 0) << "the dismissing tap reached the page";
  // The same point again, now with nothing open: the count rises, which shows that the flyout had
  // swallowed the tap before.
  Tap({10, 10});
  EXPECT_EQ(pageTaps, 1);
}

TEST_F(FlyoutTest, EscapeGoesToTheFlyoutThenTheFocusedControlThenTheBackRequest) {
  auto box = std::make_shared<TextBox>();
  int boxEscapes = 0;
  bool boxTakes = true;
  // Reads `boxTakes` by reference, so the test can switch from handling Escape to letting it pass
  // without a new handler.
  box->KeyDown.add([&](const auto&, KeyRoutedEventArgs& args) {
    if (args.Key() != VirtualKey::Escape) return;
    ++boxEscapes;
    args.Handled(boxTakes);
  });
  // The page's child is the Canvas made in SetUp; the cast is needed to reach its Children.
  std::dynamic_pointer_cast<Canvas>(page->Child())->Children().Append(box);
  dispatcher->RunUntilIdle();
  // Stops the test on failure, because the later Escape counts mean nothing unless the box has the
  // focus.
  ASSERT_TRUE(box->Focus(FocusState::Keyboard));

  flyout->ShowAt(target);
  // First press: the open flyout takes it, so neither the focused box nor the window hears of it.
  // No pumping happens in between, so the flyout must listen for keys as soon as ShowAt returns.
  Input().KeyDown(VirtualKey::Escape);
  Input().KeyUp(VirtualKey::Escape);
  EXPECT_FALSE(flyout->IsOpen());
  EXPECT_EQ(boxEscapes, 0);
  EXPECT_EQ(backRequests, 0);

  Input().KeyDown(VirtualKey::Escape);
  Input().KeyUp(VirtualKey::Escape);
  EXPECT_EQ(boxEscapes, 1);
  EXPECT_EQ(backRequests, 0);

  // With the box leaving the key unhandled, the third press passes through it and becomes a back
  // request.
  boxTakes = false;
  Input().KeyDown(VirtualKey::Escape);
  EXPECT_EQ(boxEscapes, 2);
  EXPECT_EQ(backRequests, 1);
}

TEST_F(FlyoutTest, PointerInputOverThePassThroughElementReachesIt) {
  flyout->OverlayInputPassThroughElement(strip);
  flyout->ShowAt(target);
  dispatcher->RunUntilIdle();
  Move({20, 20});
  EXPECT_EQ(stripMoves, 0) << "the page below a flyout takes no input";
  // The strip covers 0 to 400 across and 260 to 300 down, so this point is on it. The move gets
  // through and does not dismiss the flyout.
  Move({20, 280});
  EXPECT_EQ(stripMoves, 1);
  EXPECT_TRUE(flyout->IsOpen());
}

TEST_F(FlyoutTest, AMenuItemClickRunsAndClosesTheMenuAndItsParents) {
  auto menu = std::make_shared<MenuFlyout>();
  auto first = std::make_shared<MenuFlyoutItem>();
  first->Text("First");
  auto sub = std::make_shared<MenuFlyoutSubItem>();
  sub->Text("More");
  auto inner = std::make_shared<MenuFlyoutItem>();
  inner->Text("Inner");
  sub->Items().push_back(inner);
  menu->Items() = {first, std::make_shared<MenuFlyoutSeparator>(), sub};
  std::vector<std::string> clicks;
  for (const auto& item : {first, inner})
    item->Click.add([&clicks, item](const auto&, RoutedEventArgs&) { clicks.push_back(item->Text()); });

  menu->ShowAt(target, {0, 0});
  dispatcher->RunUntilIdle();
  // Entry positions exist only once the menu has been laid out, hence the pump before reading
  // them.
  Rect firstBounds = Bounds(*first);
  Tap({firstBounds.X + 5, firstBounds.Y + 5});
  EXPECT_EQ(clicks, std::vector<std::string>{"First"});
  EXPECT_FALSE(menu->IsOpen());

  // The same menu and entries are shown a second time, so closing must leave them usable.
  menu->ShowAt(target, {0, 0});
  dispatcher->RunUntilIdle();
  Rect subBounds = Bounds(*sub);
  Tap({subBounds.X + 5, subBounds.Y + 5});
  dispatcher->RunUntilIdle();
  // Without an open sub-menu `inner` has no bounds to tap, so the test stops here if it failed to
  // open.
  ASSERT_TRUE(sub->SubMenu()->IsOpen());
  EXPECT_EQ(window->Popups().Layers().size(), 2u);
  // A press back on the first menu closes only the sub-menu and reaches the entry.
  Rect innerBounds = Bounds(*inner);
  // This lands on `inner`, inside the sub-menu. One click there closes both levels, leaving no
  // layers.
  Tap({innerBounds.X + 5, innerBounds.Y + 5});
  EXPECT_EQ(clicks, (std::vector<std::string>{"First", "Inner"}));
  EXPECT_FALSE(sub->SubMenu()->IsOpen());
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(window->Popups().Empty());
}

TEST_F(FlyoutTest, AContextFlyoutOpensOnAnUnhandledRightTapAndTheMenuKey) {
  bool handle = true;
  target->RightTapped.add([&](const auto&, RightTappedRoutedEventArgs& args) { args.Handled(handle); });
  page->ContextFlyout(flyout);
  // Falls on the target, which lies inside the page. While the target handles the right tap, the
  // page's context flyout must stay shut.
  Tap({160, 110}, PointerButton::Right);
  EXPECT_FALSE(flyout->IsOpen());
  handle = false;
  Tap({160, 110}, PointerButton::Right);
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(flyout->IsOpen());
  // The flyout belongs to the page, so that is its Target even though the tap landed on a child.
  // Its corner opens at the tapped point, and 160 + 86 and 110 + 66 both fit the window, so
  // nothing is shifted.
  EXPECT_EQ(flyout->Target(), page);
  EXPECT_EQ(Shown(flyout).X, 160);
  EXPECT_EQ(Shown(flyout).Y, 110);
  flyout->Hide();

  auto box = std::make_shared<TextBox>();
  // One flyout now serves both the page and the box; Target tells which of them opened it.
  box->ContextFlyout(flyout);
  std::dynamic_pointer_cast<Canvas>(page->Child())->Children().Append(box);
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(box->Focus(FocusState::Keyboard));
  Input().KeyDown(VirtualKey::Application);
  EXPECT_TRUE(flyout->IsOpen());
  EXPECT_EQ(flyout->Target(), box);
}

TEST_F(FlyoutTest, HitQueriesListPopupContentFirst) {
  flyout->ShowAt(target, {0, 0});
  dispatcher->RunUntilIdle();
  auto hits = VisualTreeHelper::FindElementsInHostCoordinates({170, 120}, page);
  ASSERT_GE(hits.size(), 3u);
  // With the flyout at (150, 100), its content starts 13 further in, at (163, 113), so (170, 120)
  // is on the content and on the target below. The content comes first although the search starts
  // from the page.
  EXPECT_EQ(hits.front(), flyout->Content());
  EXPECT_NE(std::find(hits.begin(), hits.end(), target), hits.end());
}

TEST_F(FlyoutTest, APopupShowsAtItsOffsetsAndLightDismissIsOptional) {
  auto popup = std::make_shared<Popup>();
  auto child = Box(30, 30);
  popup->Child(child);
  popup->HorizontalOffset(5);
  popup->VerticalOffset(7);
  std::dynamic_pointer_cast<Canvas>(page->Child())->Children().Append(popup);
  Canvas::SetLeft(*popup, 100);
  Canvas::SetTop(*popup, 50);
  int opened = 0, popupClosed = 0;
  popup->Opened.add([&](const auto&, const auto&) { ++opened; });
  popup->Closed.add([&](const auto&, const auto&) { ++popupClosed; });
  popup->IsOpen(true);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(opened, 1);
  // The offsets add to the popup's own place on the canvas: 100 + 5 = 105 and 50 + 7 = 57.
  EXPECT_EQ(Bounds(*child), (Rect{105, 57, 30, 30}));

  // Without light dismiss, input outside goes on and the popup stays.
  Tap({10, 10});
  EXPECT_EQ(pageTaps, 1);
  EXPECT_TRUE(popup->IsOpen());
  Input().KeyDown(VirtualKey::Escape);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(backRequests, 1);

  // Switched on while the popup is open and effective for the very next tap, which closes the
  // popup and is kept from the page.
  popup->IsLightDismissEnabled(true);
  Tap({10, 10});
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(pageTaps, 1);
  EXPECT_EQ(popupClosed, 1);

  // Leaving its tree closes it.
  popup->IsOpen(true);
  // Removes the popup with the rest of the canvas. The local pointer keeps the object alive, so
  // its state can still be read.
  std::dynamic_pointer_cast<Canvas>(page->Child())->Children().Clear();
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(window->Popups().Empty());
}

}  // namespace
