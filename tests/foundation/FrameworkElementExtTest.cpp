/*
 * Checks the element helpers on live element trees shown in a small window. Elements become
 * content through Show, which drains the dispatcher so that layout and Loaded have happened before
 * anything is asserted. One test raises Loaded directly instead, to let an exception reach the
 * caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/FrameworkElementExt.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/media/CompositeTransform.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/navigation/Page.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/window/Window.h"
#include "tests/support/DispatcherTest.h"

namespace ElementExtSamples {
class HostPage : public Platform::UI::Page {};
}  // namespace ElementExtSamples

// Tells the runtime type system that the page derives from Page; the frame test navigates to it by
// type and reads it back as a Page.
PLATFORM_TYPE(ElementExtSamples::HostPage) { type.Base<Platform::UI::Page>(); }

namespace {

using namespace Platform::UI;
using Lumiva::Extension::FrameworkElementExt;

class FrameworkElementExtTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // The base fixture comes first so that the dispatcher exists before the window, and TearDown
  // releases them in the reverse order.
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Window::Create({400, 300});
  }
  void TearDown() override {
    window.reset();
    DispatcherTest::TearDown();
  }
  void Show(std::shared_ptr<UIElement> content) {
    window->Content(std::move(content));
    dispatcher->RunUntilIdle();
  }
  std::shared_ptr<Window> window;
};

TEST_F(FrameworkElementExtTest, PerformOnceOnLoadedRunsAtTheNextLoadedOnly) {
  auto box = std::make_shared<Border>();
  int calls = 0;
  FrameworkElementExt::PerformOnceOnLoaded(box, [&](const auto&, const auto&) { ++calls; });
  Show(box);
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  // Removing and showing the box again raises Loaded a second time, which must no longer reach the
  // handler.
  Show(box);
  EXPECT_EQ(calls, 1);

  // Already loaded: only the next Loaded counts.
  FrameworkElementExt::PerformOnceOnLoaded(box, [&](const auto&, const auto&) { ++calls; });
  EXPECT_EQ(calls, 1);
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  Show(box);
  EXPECT_EQ(calls, 2);
}

TEST_F(FrameworkElementExtTest, AFailingLoadedHandlerStaysAttachedAndRunsAgain) {
  auto box = std::make_shared<Border>();
  int calls = 0;
  FrameworkElementExt::PerformOnceOnLoaded(box, [&](const auto&, const auto&) {
    // The counter goes up before the throw, so the failed run counts as well.
    if (++calls == 1) throw std::runtime_error("not yet");
  });
  RoutedEventArgs args;
  EXPECT_THROW(box->Loaded(box, args), std::runtime_error);
  box->Loaded(box, args);
  box->Loaded(box, args);
  // The first raise throws and keeps the handler, the second succeeds and detaches it, the third
  // finds nothing to call: two runs in all.
  EXPECT_EQ(calls, 2);
}

TEST_F(FrameworkElementExtTest, ParentsAreLogicalFirstAndFramesAreFoundUpTheChain) {
  auto frame = std::make_shared<Frame>();
  ASSERT_TRUE(frame->Navigate<ElementExtSamples::HostPage>());
  auto page = frame->Content().As<std::shared_ptr<Page>>();
  auto grid = std::make_shared<Grid>();
  auto box = std::make_shared<Border>();
  grid->Children().Append(box);
  page->Content(grid);
  Show(frame);

  EXPECT_EQ(FrameworkElementExt::GetParent(box), grid);
  EXPECT_EQ(FrameworkElementExt::GetParent(nullptr), nullptr);
  // A transform is an object without a place in the element tree, so it has no parent to report.
  EXPECT_EQ(FrameworkElementExt::GetParent(std::make_shared<CompositeTransform>()), nullptr);
  EXPECT_EQ(FrameworkElementExt::GetParentFrame(box, false), frame);
  // The flag decides whether the starting element itself may be the answer; without it the search
  // begins at the parent, and this frame has no other frame above it.
  EXPECT_EQ(FrameworkElementExt::GetParentFrame(frame, true), frame);
  EXPECT_EQ(FrameworkElementExt::GetParentFrame(frame, false), nullptr);
  EXPECT_EQ(FrameworkElementExt::GetParentFrame(nullptr, true), nullptr);
}

TEST_F(FrameworkElementExtTest, VisibilityAndTheElementsRectInWindowCoordinates) {
  auto panel = std::make_shared<StackPanel>();
  auto top = std::make_shared<Border>();
  top->Height(30);
  auto box = std::make_shared<Border>();
  box->Width(50);
  box->Height(20);
  box->Margin(Thickness(10, 5, 0, 0));
  box->HorizontalAlignment(HorizontalAlignment::Left);
  panel->Children().Append(top);
  panel->Children().Append(box);
  Show(panel);
  // The x of 10 is the left margin, kept by the left alignment. The y of 35 is the 30 of the
  // element above plus the top margin of 5. Margins are not part of the 50 by 20 size.
  EXPECT_EQ(FrameworkElementExt::GetElementRect(*box), Rect(10, 35, 50, 20));

  FrameworkElementExt::SetVisibility(*box, false);
  EXPECT_EQ(box->Visibility(), Visibility::Collapsed);
  FrameworkElementExt::SetVisibility(*box, true);
  EXPECT_EQ(box->Visibility(), Visibility::Visible);
}

}  // namespace
