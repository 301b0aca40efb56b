/*
 * Exercises a window's closing, resizing, frame events and activation on a dispatcher that the
 * tests run by hand, so each outcome appears at a known point. Handlers write into locals captured
 * by reference. Closing goes in steps: the handlers are asked, a deferral can hold back the
 * answer, and the awaited result says whether the window is closed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;
using std::chrono::milliseconds;

namespace {

class WindowTest : public Lumiva::Testing::UiTest {};

TEST_F(WindowTest, CloseRequestsMayBeRefusedOrDeferred) {
  auto content = std::make_shared<Grid>();
  Show(content);
  bool refuse = false;
  std::shared_ptr<Deferral> pending;
  int closed = 0;
  // Handled(true) keeps the window open. Otherwise the handler takes a deferral, and the request
  // stays unanswered until the test completes it.
  window->CloseRequested.add([&](const auto&, CloseRequestedEventArgs& args) {
    if (refuse) args.Handled(true);
    else pending = args.GetDeferral();
  });
  window->Closed.add([&](const auto&, const auto&) { ++closed; });
  int unloaded = 0;
  content->Unloaded.add([&](const auto&, const RoutedEventArgs&) { ++unloaded; });

  refuse = true;
  EXPECT_FALSE(Await(window->RequestCloseAsync()));
  EXPECT_FALSE(window->IsClosed());

  // A handler that asks first, then refuses.
  refuse = false;
  auto asking = window->RequestCloseAsync();
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(asking.IsCompleted());
  ASSERT_TRUE(pending);
  // The exchange empties pending before Complete runs, so no used deferral is left behind.
  std::exchange(pending, nullptr)->Complete();
  EXPECT_TRUE(Await(asking));
  EXPECT_TRUE(window->IsClosed());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(unloaded, 1);
  EXPECT_EQ(window->Content(), nullptr);
  // A handler asked again would take a deferral that nobody completes, so an answer here shows
  // that a closed window does not ask.
  EXPECT_TRUE(Await(window->RequestCloseAsync())) << "already closed";
}

TEST_F(WindowTest, DeferredRefusalKeepsTheWindowOpen) {
  std::shared_ptr<Deferral> pending;
  CloseRequestedEventArgs* request = nullptr;
  window->CloseRequested.add([&](const auto&, CloseRequestedEventArgs& args) {
    request = &args;
    pending = args.GetDeferral();
  });
  auto asking = window->RequestCloseAsync();
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(request);
  // The answer is set after the handler has returned but before Complete, which settles the
  // request; the pointer is not used after that.
  request->Handled(true);  // the user said no
  pending->Complete();
  pending->Complete();  // a second completion changes nothing
  EXPECT_FALSE(Await(asking));
  EXPECT_FALSE(window->IsClosed());
}

TEST_F(WindowTest, ResizingLaysTheContentOutAgain) {
  auto content = std::make_shared<Grid>();
  Show(content);
  std::vector<Size> sizes;
  window->SizeChanged.add([&](const auto&, const WindowSizeChangedEventArgs& args) { sizes.push_back(args.Size()); });
  // The second call asks for the size the window already has, so a single event is expected.
  window->Resize({640, 480});
  window->Resize({640, 480});
  dispatcher->RunUntilIdle();
  EXPECT_EQ(sizes, (std::vector<Size>{Size{640, 480}}));
  EXPECT_EQ(window->Bounds(), Rect(0, 0, 640, 480));
  EXPECT_EQ(content->RenderSize(), (Size{640, 480}));
  EXPECT_THROW(window->Resize({-1, 10}), Platform::Runtime::ArgumentException);
}

TEST_F(WindowTest, RenderingFiresEveryFrameWhileItHasHandlersAfterLayout) {
  auto content = std::make_shared<Grid>();
  Show(content);
  std::vector<long> frames;
  std::vector<double> widths;
  auto token = window->Rendering.add([&](const auto&, const RenderingEventArgs& args) {
    frames.push_back(static_cast<long>(args.RenderingTime().count()));
    widths.push_back(content->ActualWidth());
  });
  // Set after the handler was added and before any frame. The first recorded width is already 100,
  // so layout ran ahead of the event.
  content->Width(100);
  // Frames come every 16 ms: 50 ms covers 16, 32 and 48, and the next would be due at 64.
  dispatcher->AdvanceTime(milliseconds(50));
  EXPECT_EQ(frames, (std::vector<long>{16, 32, 48}));
  EXPECT_EQ(widths.front(), 100);

  window->Rendering.remove(token);
  dispatcher->AdvanceTime(milliseconds(50));
  EXPECT_EQ(frames.size(), 3u);
}

TEST_F(WindowTest, TheCurrentWindowIsTheLastActivated) {
  EXPECT_EQ(Window::Current(), window);
  // Creating a window does not make it current; activating it does.
  auto second = Window::Create({10, 10});
  EXPECT_EQ(Window::Current(), window);
  second->Activate();
  EXPECT_EQ(Window::Current(), second);
  EXPECT_TRUE(second->Visible());
  auto content = std::make_shared<Grid>();
  second->Content(content);
  // The content already belongs to the second window, and an element cannot be the content of two.
  EXPECT_THROW(window->Content(content), Platform::Runtime::InvalidOperationException);
}

}  // namespace
