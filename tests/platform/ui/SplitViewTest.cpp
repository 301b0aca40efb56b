/*
 * Checks where a split view places its pane and content, when a tap closes the pane, and that its
 * open state binds both ways. The fixture's event handlers write to one log, so a test can compare
 * the order of opening and closing. Property changes need a dispatcher run before rectangles are
 * read or taps are sent, because both depend on the finished layout.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/markup/Binding.h"
#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/layout/SplitView.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

// A split view filling the 400 x 300 window, with a pane and content that take hits.
class SplitViewTest : public Lumiva::Testing::UiTest {
 protected:
  // The lengths 150 and 40 and the 400 x 300 window are what the expected rectangles below are
  // worked out from.
  void SetUp() override {
    UiTest::SetUp();
    split = std::make_shared<SplitView>();
    split->OpenPaneLength(150);
    split->CompactPaneLength(40);
    pane = Box();
    content = Box();
    split->Pane(pane);
    split->Content(content);
    split->PaneOpening.add([this](const auto&, const auto&) { log.push_back("opening"); });
    split->PaneClosed.add([this](const auto&, const auto&) { log.push_back("closed"); });
    Show(split);
  }

  std::shared_ptr<SplitView> split;
  std::shared_ptr<Border> pane, content;
  std::vector<std::string> log;
};

TEST_F(SplitViewTest, EachDisplayModeGivesExactRectangles) {
  struct Case {
    SplitViewDisplayMode mode;
    SplitViewPanePlacement placement;
    bool open;
    Rect pane, content;
  };
  using M = SplitViewDisplayMode;
  using P = SplitViewPanePlacement;
  // Inline modes give an open pane its own room: the content starts at 150 and keeps 400 - 150 =
  // 250. Overlay modes lay the pane over the content, whose rectangle is the same open or closed.
  // Compact modes leave a strip of 40 when closed, so the content has 360. On the right the pane
  // starts at 400 - 150 = 250 or 400 - 40 = 360.
  const Case cases[] = {
      {M::Overlay, P::Left, false, {0, 0, 0, 300}, {0, 0, 400, 300}},
      {M::Overlay, P::Left, true, {0, 0, 150, 300}, {0, 0, 400, 300}},
      {M::Inline, P::Left, false, {0, 0, 0, 300}, {0, 0, 400, 300}},
      {M::Inline, P::Left, true, {0, 0, 150, 300}, {150, 0, 250, 300}},
      {M::CompactOverlay, P::Left, false, {0, 0, 40, 300}, {40, 0, 360, 300}},
      {M::CompactOverlay, P::Left, true, {0, 0, 150, 300}, {40, 0, 360, 300}},
      {M::CompactInline, P::Left, false, {0, 0, 40, 300}, {40, 0, 360, 300}},
      {M::CompactInline, P::Left, true, {0, 0, 150, 300}, {150, 0, 250, 300}},
      {M::CompactInline, P::Right, true, {250, 0, 150, 300}, {0, 0, 250, 300}},
      {M::CompactOverlay, P::Right, false, {360, 0, 40, 300}, {0, 0, 360, 300}},
  };
  // One split view goes through the rows in turn, so they also check that nothing of the previous
  // mode or side lingers.
  for (const auto& c : cases) {
    // Packs the row into one number for failure output: placement in the hundreds, mode in the
    // tens, open or closed as the last digit.
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.placement) * 100 + c.open);
    split->DisplayMode(c.mode);
    split->PanePlacement(c.placement);
    split->IsPaneOpen(c.open);
    dispatcher->RunUntilIdle();
    EXPECT_EQ(Rect(pane->VisualOffset(), pane->RenderSize()), c.pane);
    EXPECT_EQ(Bounds(*content), c.content);
  }
}

TEST_F(SplitViewTest, ATapOnTheContentClosesAnOverlayPane) {
  split->IsPaneOpen(true);
  dispatcher->RunUntilIdle();
  Tap({50, 50});  // on the pane: stays open
  EXPECT_TRUE(split->IsPaneOpen());
  // Steps past the double tap time, so that the next tap counts as a new single tap.
  clock->Advance(InputThresholds::DoubleTapTime + std::chrono::milliseconds(1));
  // The pane ends at 150, so this point is on the content.
  Tap({300, 50});
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(split->IsPaneOpen());
  // One entry for each change of state; the tap on the pane added nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"opening", "closed"}));

  // Inline, the content sits beside the pane and a tap on it leaves the pane open.
  split->DisplayMode(SplitViewDisplayMode::Inline);
  split->IsPaneOpen(true);
  dispatcher->RunUntilIdle();
  clock->Advance(InputThresholds::DoubleTapTime + std::chrono::milliseconds(1));
  Tap({300, 50});
  EXPECT_TRUE(split->IsPaneOpen());
}

TEST_F(SplitViewTest, IsPaneOpenIsTwoWay) {
  // A second split view serves as the binding source simply because it has a bindable IsPaneOpen.
  // It is not shown.
  auto model = std::make_shared<SplitView>();
  auto binding = std::make_shared<Binding>("IsPaneOpen");
  binding->Mode(BindingMode::TwoWay);
  binding->Source(Platform::Runtime::Value(std::static_pointer_cast<Platform::Runtime::Object>(model)));
  split->SetBinding(SplitView::IsPaneOpenProperty(), binding);
  model->IsPaneOpen(true);
  // The source's change arrives at once, without a dispatcher run.
  EXPECT_TRUE(split->IsPaneOpen());
  dispatcher->RunUntilIdle();
  // Closes the pane from inside the control. That must write back to the model and not merely
  // change the target.
  Tap({300, 50});
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(split->IsPaneOpen());
  EXPECT_FALSE(model->IsPaneOpen());
}

}  // namespace
