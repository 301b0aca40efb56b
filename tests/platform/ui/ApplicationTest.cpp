/*
 * Checks how an application object treats exceptions that escape event handlers, posted work items
 * and coroutines, and how it suspends, exits and restarts. The fixture listens to
 * UnhandledException, so a test picks through `handle` whether an error is absorbed and reads the
 * messages from `logged`. Posted work runs when a test drives the dispatcher. The last two tests
 * are a pair: one starts this program again with an environment variable that switches the other
 * on, and checks the exit code.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/window/Application.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/ChildProcess.h"

using namespace Platform::UI;
using Platform::Threading::DispatcherPriority;
using Platform::Threading::FireAndForget;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;

namespace {

// With a gate still open, the caller has control back before the throw, so no try block around the
// call can catch it.
FireAndForget FailAfter(Task<void> gate) {
  co_await gate;
  throw std::runtime_error("late failure");
}

class ApplicationTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    app = std::make_shared<Application>();
    app->UnhandledException.add([this](const auto&, UnhandledExceptionEventArgs& args) {
      logged.push_back(args.Message());
      args.Handled(handle);
    });
  }
  void TearDown() override {
    // The application goes before the base fixture, the reverse of SetUp's order.
    app.reset();
    UiTest::TearDown();
  }

  std::shared_ptr<Application> app;
  std::vector<std::string> logged;
  bool handle = true;
};

TEST_F(ApplicationTest, ErrorsEscapingHandlersAreReportedOnceAndTheApplicationGoesOn) {
  auto box = Box(100, 100);
  int taps = 0;
  box->Tapped.add([&](const auto&, TappedRoutedEventArgs&) {
    // The second tap shows that the handler stays attached after it has thrown.
    if (++taps == 1) throw std::runtime_error("tap failed");
  });
  Show(box);
  Point centre{Bounds(*box).X + 50, Bounds(*box).Y + 50};
  Tap(centre);
  dispatcher->AdvanceTime(Platform::Threading::Milliseconds(1000));  // not a double tap
  Tap(centre);
  EXPECT_EQ(taps, 2);

  bool later = false;
  dispatcher->Post(DispatcherPriority::Normal, [] { throw std::runtime_error("work item failed"); });
  // Queued behind the failing item at the same priority, so it runs if the error does not end the
  // dispatcher's loop.
  dispatcher->Post(DispatcherPriority::Normal, [&] { later = true; });
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(later);

  TaskCompletionSource<void> gate;
  FailAfter(gate.GetTask());
  EXPECT_EQ(logged.size(), 2u);
  gate.TrySetResult();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(logged, (std::vector<std::string>{"tap failed", "work item failed", "late failure"}));
  EXPECT_EQ(Application::Current(), app);
}

TEST_F(ApplicationTest, AnErrorNobodyHandlesGoesOnAsBefore) {
  handle = false;
  dispatcher->Post(DispatcherPriority::Normal, [] { throw std::runtime_error("not handled"); });
  EXPECT_THROW(dispatcher->RunUntilIdle(), std::runtime_error);
  // Drops the last reference; Current() does not keep the application alive.
  app.reset();
  EXPECT_EQ(Application::Current(), nullptr);
  dispatcher->Post(DispatcherPriority::Normal, [] { throw std::logic_error("no application"); });
  EXPECT_THROW(dispatcher->RunUntilIdle(), std::logic_error);
}

TEST_F(ApplicationTest, SuspendingWaitsForItsDeferralsAndHappensOnce) {
  int raised = 0;
  std::shared_ptr<Deferral> deferral;
  app->Suspending.add([&](const auto&, SuspendingEventArgs& args) {
    ++raised;
    // Kept beyond the handler, which holds the suspension open until Complete().
    deferral = args.GetDeferral();
  });
  auto first = app->SuspendAsync();
  auto second = app->SuspendAsync();
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(first.IsCompleted());
  deferral->Complete();
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(raised, 1);
}

TEST_F(ApplicationTest, ExitAndRestartAreRequestsTheMainLoopReads) {
  int requests = 0;
  app->ExitRequested.add([&](const auto&, const auto&) { ++requests; });
  EXPECT_FALSE(app->IsExitRequested());
  app->RequestRestart({"--headless", "/tmp/picture.png"});
  // The restart request came first and stands: the status stays 0, not 3, and no second event is
  // raised.
  app->Exit(3);
  EXPECT_TRUE(app->IsExitRequested());
  EXPECT_EQ(app->ExitStatus(), 0);
  ASSERT_NE(app->RestartArguments(), nullptr);
  EXPECT_EQ(app->RestartArguments()->size(), 2u);
  EXPECT_EQ(requests, 1);
}

}  // namespace

// An application kept by a static that was made before anything raised an error outlives the
// error event's own statics: the process still ends cleanly.
TEST(ApplicationAtExitChild, KeepsItsApplicationInAStatic) {
  if (!std::getenv("LUMIVA_APPLICATION_AT_EXIT_CHILD")) GTEST_SKIP() << "only as a child process";
  static std::shared_ptr<Application> kept;
  // Filled after the static itself is set up, so statics the constructor creates are destroyed
  // before `kept` is.
  kept = std::make_shared<Application>();
  EXPECT_EQ(Application::Current(), kept);
}

TEST(ApplicationAtExit, AnApplicationDestroyedAmongTheStaticsEndsTheProcessCleanly) {
  // A crash among the statics comes after the child's test has passed, so the exit code has to
  // show it.
  EXPECT_EQ(Lumiva::Testing::RunThisTestProgram("ApplicationAtExitChild.*",
                                                {{"LUMIVA_APPLICATION_AT_EXIT_CHILD", "1"}}, std::chrono::seconds(60)),
            0);
}
