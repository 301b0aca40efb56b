/*
 * Checks the desktop window as a whole: its size, title, scale, cursor and closing, the errors of
 * handlers, and how the loop shares its turns between the dispatcher's work and the desktop.
 * Requests from outside come through the X server, by xdotool or AskToClose, or as a signal.
 * Handlers write what reached them into local variables, and WaitFor runs the loop until they
 * have. Those variables are captured by reference, so the tests read them directly once the wait
 * is over.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "platform/host/HostWindow.h"
#include "platform/host/detail/HeldDispatcherWork.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/input/CoreCursor.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/Deferral.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/window/Application.h"
#include "platform/ui/window/DisplayInformation.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/platform/host/XServer.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::UI;
using Platform::Threading::DispatcherPriority;

namespace {

class HostWindowTest : public Lumiva::Testing::DesktopTest {
 protected:
  // The application's handler of unhandled errors, as the program has one: it takes each error.
  struct Application {
    Application() {
      // The handler keeps a pointer to this object, so an Application has to stay where it was
      // made.
      app->UnhandledException.add([this](const auto&, UnhandledExceptionEventArgs& args) {
        heard.push_back(args.Message());
        // Taking the error ends its way here. Left unhandled, it would come out of the test's
        // WaitFor as an exception.
        args.Handled(true);
      });
    }
    std::shared_ptr<Platform::UI::Application> app = std::make_shared<Platform::UI::Application>();
    std::vector<std::string> heard;
  };

  // Each call fails the first time only.
  static auto FailingOnce(const char* message) {
    return [message, failed = false](const auto&, const auto&) mutable {
      // The flag is set in the same step that reads it, before the throw: the first call sees
      // false and fails, later calls see true and return.
      if (std::exchange(failed, true)) return;
      throw Platform::Runtime::InvalidOperationException(message);
    };
  }
};

// Errors of the application's handlers never unwind through the toolkit: each reaches the
// application once, and the window goes on.
TEST_F(HostWindowTest, AFailingSizeChangedHandlerIsReportedOnceAndTheWindowGoesOn) {
  // Made before the handler can fail, so the error finds someone to take it.
  Application application;
  window->SizeChanged.add(FailingOnce("the size handler failed"));
  // xdotool sizes windows in device pixels: at scale 2, 900 becomes 1800, while the window's
  // bounds below are in view pixels.
  ASSERT_EQ(Tool({"windowsize", "%w", Device(900), Device(700)}), 0);
  ASSERT_TRUE(WaitFor([&] { return window->Bounds() == Rect{0, 0, 900, 700}; }));
  auto painted = host->PaintCount();
  ASSERT_TRUE(WaitFor([&] { return host->PaintCount() > painted; })) << "the new size was never painted";
  EXPECT_EQ(application.heard, (std::vector<std::string>{"the size handler failed"}));

  // The handler is called again and does not fail this time, so a second report could only be the
  // first error told twice.
  ASSERT_EQ(Tool({"windowsize", "%w", Device(1000), Device(600)}), 0);
  ASSERT_TRUE(WaitFor([&] { return window->Bounds() == Rect{0, 0, 1000, 600}; }));
  EXPECT_EQ(application.heard.size(), 1u);
}

TEST_F(HostWindowTest, AFailingRenderingHandlerIsReportedOnceAndFramesGoOn) {
  Application application;
  int frames = 0;
  auto failing = FailingOnce("the rendering handler failed");
  auto token = window->Rendering.add([&](const auto& sender, const RenderingEventArgs& args) {
    // Counted before the failure, so the failed frame is one of the three and at least two came
    // after it.
    ++frames;
    failing(sender, args);
  });
  EXPECT_TRUE(WaitFor([&] { return frames >= 3; }));
  window->Rendering.remove(token);
  EXPECT_EQ(application.heard, (std::vector<std::string>{"the rendering handler failed"}));
}

TEST_F(HostWindowTest, AnErrorNobodyHandlesLeavesTheToolkitAndEndsTheWaitWithIt) {
  // No Application is made in this test, so nobody marks the error as handled.
  Lumiva::Testing::TraceCapture trace;
  window->SizeChanged.add(FailingOnce("nobody takes this"));
  ASSERT_EQ(Tool({"windowsize", "%w", Device(900), Device(700)}), 0);
  try {
    // The condition never holds: the exception is the only way out of the wait before its limit.
    WaitFor([] { return false; }, std::chrono::seconds(20));
    ADD_FAILURE() << "the error was lost";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_STREQ(error.what(), "nobody takes this");
  }
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{
                               "desktop: an error escaped a callback of the desktop's toolkit and nobody handled it"}));
  // The window is still there for whoever catches it.
  ASSERT_EQ(Tool({"windowsize", "%w", Device(1000), Device(600)}), 0);
  // The handler returns quietly on its second call, so this wait ends in the ordinary way.
  EXPECT_TRUE(WaitFor([&] { return window->Bounds() == Rect{0, 0, 1000, 600}; }));
}

TEST_F(HostWindowTest, AWindowDestroyedWhileItsCloseRequestWaitsIsLeftAlone) {
  std::shared_ptr<Deferral> deferral;
  // Holding the deferral keeps the request open after the handler has returned, which gives the
  // test time to destroy the host.
  window->CloseRequested.add([&](const auto&, CloseRequestedEventArgs& args) { deferral = args.GetDeferral(); });
  Lumiva::Testing::XServer::AskToClose(host->NativeId());
  ASSERT_TRUE(WaitFor([&] { return deferral != nullptr; }));
  // Only the desktop window goes; the toolkit's window lives on in its own pointer.
  host.reset();
  // The request ends after its desktop window: nothing of that window may be touched then.
  deferral->Complete();
  // Runs what Complete may have left on the dispatcher. The window must end up closed even with no
  // desktop window to take down.
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(window->IsClosed());
}

TEST_F(HostWindowTest, TheWindowHasTheTitleAndTheDefaultSizeInViewPixels) {
  std::string name;
  ASSERT_EQ(Run({"xdotool", "getwindowname", Id()}, &name), 0);
  // The line break is xdotool's, not part of the title.
  EXPECT_EQ(name, "LumivaPro\n");
  EXPECT_EQ(window->Bounds(), (Rect{0, 0, 1280, 720}));
  std::string geometry;
  ASSERT_EQ(Run({"xdotool", "getwindowgeometry", Id()}, &geometry), 0);
  // Looked up as a part of the output, which also gives the window's position. At scale 2 the size
  // reads 2560x1440.
  EXPECT_NE(geometry.find("Geometry: " + Device(1280) + "x" + Device(720)), std::string::npos) << geometry;
}

TEST_F(HostWindowTest, AResizeReachesTheWindowInViewPixels) {
  std::vector<Size> sizes;
  window->SizeChanged.add([&](const auto&, const WindowSizeChangedEventArgs& args) { sizes.push_back(args.Size()); });
  ASSERT_EQ(Tool({"windowsize", "%w", Device(900), Device(700)}), 0);
  ASSERT_TRUE(WaitFor([&] { return window->Bounds() == Rect{0, 0, 900, 700}; })) << window->Bounds().Width;
  // One resize raises the event once, with the final size and no steps between.
  EXPECT_EQ(sizes, (std::vector<Size>{{900, 700}}));
}

TEST_F(HostWindowTest, TheDisplayInformationFollowsTheScaleFactor) {
  EXPECT_EQ(window->Display()->RawPixelsPerViewPixel(), Scale());
  // 96 is the density at scale 1, so scale 2 gives 192.
  EXPECT_EQ(window->Display()->LogicalDpi(), 96.0 * Scale());
}

TEST_F(HostWindowTest, TheCloseButtonAsksTheWindowWhoseHandlersMayRefuse) {
  int asked = 0;
  bool refuse = true;
  window->CloseRequested.add([&](const auto&, CloseRequestedEventArgs& args) {
    ++asked;
    // The answer is read from the variable at each request, so the same handler refuses the first
    // and lets the second through.
    args.Handled(refuse);
  });
  Lumiva::Testing::XServer::AskToClose(host->NativeId());
  ASSERT_TRUE(WaitFor([&] { return asked == 1; }));
  // Gives a close that ignored the refusal time to happen before the window is checked.
  Settle();
  EXPECT_FALSE(window->IsClosed());
  EXPECT_TRUE(host->IsShown());

  refuse = false;
  bool closed = false;
  window->Closed.add([&](const auto&, const auto&) { closed = true; });
  Lumiva::Testing::XServer::AskToClose(host->NativeId());
  ASSERT_TRUE(WaitFor([&] { return closed; }));
  // A refused request is over: the next press asks the handlers afresh.
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(host->IsShown());
}

TEST_F(HostWindowTest, ADeferredCloseWaitsForItsDeferral) {
  std::shared_ptr<Deferral> deferral;
  window->CloseRequested.add([&](const auto&, CloseRequestedEventArgs& args) { deferral = args.GetDeferral(); });
  Lumiva::Testing::XServer::AskToClose(host->NativeId());
  ASSERT_TRUE(WaitFor([&] { return deferral != nullptr; }));
  // A second press while the question is open asks nothing more.
  Lumiva::Testing::XServer::AskToClose(host->NativeId());
  // Both the first request and the second press have been handled by now, and the window must
  // still be open.
  Settle();
  EXPECT_FALSE(window->IsClosed());
  // The handler never set Handled, so the end of the deferral lets the close go ahead.
  deferral->Complete();
  ASSERT_TRUE(WaitFor([&] { return window->IsClosed(); }));
  EXPECT_FALSE(host->IsShown());
}

TEST_F(HostWindowTest, ThePointerShapeIsTheWindowsCursor) {
  struct Case {
    std::shared_ptr<CoreCursor> cursor;
    const char* name;
  };
  // A window without a cursor shows none at all. The arrow comes last, after that case, so
  // "default" has to be set again and cannot just be what the window started with.
  const Case cases[] = {
      {std::make_shared<CoreCursor>(CoreCursorType::Cross, 0), "crosshair"},
      {std::make_shared<CoreCursor>(CoreCursorType::Hand, 0), "pointer"},
      {std::make_shared<CoreCursor>(CoreCursorType::IBeam, 0), "text"},
      {std::make_shared<CoreCursor>(CoreCursorType::SizeAll, 0), "move"},
      {std::make_shared<CoreCursor>(CoreCursorType::SizeNortheastSouthwest, 0), "nesw-resize"},
      {std::make_shared<CoreCursor>(CoreCursorType::SizeNorthSouth, 0), "ns-resize"},
      {std::make_shared<CoreCursor>(CoreCursorType::SizeNorthwestSoutheast, 0), "nwse-resize"},
      {std::make_shared<CoreCursor>(CoreCursorType::SizeWestEast, 0), "ew-resize"},
      {std::make_shared<CoreCursor>(CoreCursorType::Wait, 0), "wait"},
      {nullptr, "none"},
      {std::make_shared<CoreCursor>(CoreCursorType::Arrow, 0), "default"},
  };
  for (const auto& [cursor, name] : cases) {
    window->PointerCursor(cursor);
    // Read without running the loop: the new shape has to be in place as soon as the property is
    // set.
    EXPECT_EQ(host->CursorName(), name);
  }
}

TEST_F(HostWindowTest, WorkPostedFromAnotherThreadWakesTheLoop) {
  bool ran = false;
  // The thread only posts and has ended before the loop runs, so the flag is written during the
  // wait and needs no lock.
  std::thread([&] { dispatcher->Post(DispatcherPriority::Normal, [&] { ran = true; }); }).join();
  EXPECT_TRUE(WaitFor([&] { return ran; }));
}

// A wait that serves the desktop from inside a callback holds the dispatcher's work; GLib would
// otherwise run it whenever nothing above it is ready, whatever priority the wait asks for.
TEST_F(HostWindowTest, HeldWorkWaitsThroughTheDesktopsTurnsUntilTheHoldEnds) {
  bool ran = false;
  dispatcher->Post(DispatcherPriority::Normal, [&] { ran = true; });
  {
    Platform::Host::detail::HeldDispatcherWork held;
    // FALSE makes each turn return at once when nothing is ready. Ten turns give the posted work
    // ten chances to slip through the hold.
    for (int turn = 0; turn < 10; ++turn) g_main_context_iteration(nullptr, FALSE);
    EXPECT_FALSE(ran);
  }
  // The hold delays the work but does not drop it: it runs once the block above has ended.
  EXPECT_TRUE(WaitFor([&] { return ran; }));
}

TEST_F(HostWindowTest, EndlessWorkRunsInSlicesAndNeitherInputNorDrawingStarve) {
  // Each item takes a millisecond and posts the next: the queue is never empty.
  bool stop = false;
  // The function captures itself by reference in order to post itself again.
  std::function<void()> busy = [&] {
    // The item keeps the thread busy instead of sleeping, so it takes its time from the loop as
    // real work does.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (std::chrono::steady_clock::now() < until) {
    }
    if (!stop) dispatcher->Post(DispatcherPriority::Normal, busy);
  };
  dispatcher->Post(DispatcherPriority::Normal, busy);
  auto painted = host->PaintCount();
  ASSERT_EQ(Tool({"windowsize", "%w", Device(1000), Device(600)}), 0);
  // The new width shows that input got through and the paint count that drawing did, both while
  // the queue still had work.
  EXPECT_TRUE(WaitFor([&] { return window->Bounds().Width == 1000 && host->PaintCount() > painted; }));
  stop = true;
  // A slice stops at the first item that ends past the limit.
  EXPECT_LT(loop->LongestSlice(), Platform::Host::MainLoop::SliceLimit + std::chrono::milliseconds(5));
}

TEST_F(HostWindowTest, IdleWorkWaitsUntilTheDesktopHasNothingPending) {
  auto surface = std::make_shared<Border>();
  // The border needs a background to be hit by the pointer.
  surface->Background(std::make_shared<SolidColorBrush>(Color{255, 40, 40, 40}));
  window->Content(surface);
  std::vector<std::string> order;
  surface->PointerPressed.add([&](const auto&, PointerRoutedEventArgs&) { order.push_back("press"); });
  MoveTo(100, 100);
  // The click waits in the desktop's queue while the work is posted.
  ASSERT_EQ(Tool({"click", "1"}), 0);
  dispatcher->Post(DispatcherPriority::Idle, [&] { order.push_back("idle"); });
  // Posted after the idle item and yet expected before it: priority decides, not the order of
  // posting.
  dispatcher->Post(DispatcherPriority::Low, [&] { order.push_back("low"); });
  // All three must have come, so that the comparison sees the complete order.
  ASSERT_TRUE(WaitFor([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"press", "low", "idle"}));
}

TEST_F(HostWindowTest, AnEndSignalEndsTheSessionThroughTheLoop) {
  Lumiva::Testing::TraceCapture trace;
  // The session must not have ended before the signal, or the wait below would prove nothing.
  EXPECT_FALSE(loop->SessionEnded());
  ::raise(SIGHUP);
  // The signal's default action would end the process. Here it has to be caught and reach the
  // loop, which then reports the end of the session.
  ASSERT_TRUE(WaitFor([&] { return loop->SessionEnded(); }));
  // SIGHUP is signal 1, the number in the message.
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"process: the session is ending (signal 1)"}));
}

}  // namespace
