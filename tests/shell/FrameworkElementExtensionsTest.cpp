/*
 * Checks the element helpers against a dispatcher that the tests drive by hand: a call queues work
 * or starts an animation, then Await, RunUntilIdle or AdvanceTime moves it on, and the returned
 * task is inspected. Since delays are covered by AdvanceTime and not by sleeping, exact
 * millisecond boundaries can be asserted. The fixtures add what a group of tests shares: a border
 * whose opacity is changed, or a frame that refuses a set number of navigations. The last test
 * needs no clock and checks how the element tree is walked and taken apart.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/navigation/NavigationTransitionInfo.h"
#include "platform/ui/navigation/Page.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/window/Window.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "tests/support/DispatcherTest.h"

namespace ExtensionSamples {
class EmptyPage : public Platform::UI::Page {};
}  // namespace ExtensionSamples

// Describes EmptyPage to the runtime type system with Page as its base; the retry tests navigate
// to it through Type::Of.
PLATFORM_TYPE(ExtensionSamples::EmptyPage) { type.Base<Platform::UI::Page>(); }

namespace {

using namespace Platform::UI;
using namespace std::chrono_literals;
using Lumiva::FrameworkElementExtensions;
using Platform::Threading::CancellationToken;
using Platform::Threading::CancellationTokenSource;
using Platform::Threading::Task;
using Platform::Threading::TaskScheduler;
using Platform::Threading::UnobservedTaskExceptionEventArgs;

class FrameworkElementExtensionsTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(FrameworkElementExtensionsTest, InvokeAsyncRunsTheWorkOnTheDispatcherWithItsResult) {
  auto task = FrameworkElementExtensions::InvokeAsync<int>(dispatcher, CancellationToken::None(),
                                                           [](CancellationToken) { return 42; });
  // The work is only queued at this point, so the task must still be open until Await lets the
  // queue run.
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(Await(task), 42);
  // With a null callable there is no result to pass on, so the task completes with int's default
  // value, 0.
  auto empty = FrameworkElementExtensions::InvokeAsync<int>(dispatcher, CancellationToken::None(), nullptr);
  EXPECT_EQ(Await(empty), 0);
  int calls = 0;
  Await(FrameworkElementExtensions::InvokeAsync(dispatcher, [&] { ++calls; }));
  Await(FrameworkElementExtensions::InvokeAsync(dispatcher, CancellationToken::None(), [&](CancellationToken) { ++calls; }));
  Await(FrameworkElementExtensions::InvokeAsync(dispatcher, nullptr));
  // Two of the three void calls carry work; the null one must complete as well, or its Await would
  // not return.
  EXPECT_EQ(calls, 2);
}

TEST_F(FrameworkElementExtensionsTest, InvokeAsyncEndsCancelledOrFaultedInsteadOfLeavingTheCallerWaiting) {
  int calls = 0;
  CancellationTokenSource early;
  early.Cancel();
  // A token cancelled before the call settles the task on return, without a turn of the
  // dispatcher.
  auto refused = FrameworkElementExtensions::InvokeAsync<int>(dispatcher, early.Token(), [&](CancellationToken) {
    ++calls;
    return 1;
  });
  EXPECT_TRUE(refused.IsCanceled());
  EXPECT_EQ(dispatcher->RunUntilIdle(), 0u);  // nothing was queued

  CancellationTokenSource late;
  auto cancelled = FrameworkElementExtensions::InvokeAsync(dispatcher, late.Token(), [&](CancellationToken) { ++calls; });
  // This cancel falls between queueing and running, so the queued entry has to look at the token
  // again before it calls the work. The check of calls at the end covers this case and the refused
  // one.
  late.Cancel();
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(cancelled.IsCanceled());

  auto failed = FrameworkElementExtensions::InvokeAsync(dispatcher, [] { throw std::runtime_error("broken"); });
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(failed.IsFaulted());
  // Result rethrows the failure with its original type, not inside a wrapper.
  EXPECT_THROW(failed.Result(), std::runtime_error);
  EXPECT_EQ(calls, 0);
}

TEST_F(FrameworkElementExtensionsTest, AFailureNobodyAwaitsReachesTheUnobservedTaskHandler) {
  int unobserved = 0;
  // The handler captures a local counter by reference, so it has to be removed before the test
  // returns; the token from add is what remove needs for that.
  auto token = TaskScheduler::UnobservedTaskException().add([&](UnobservedTaskExceptionEventArgs& args) {
    ++unobserved;
    args.SetObserved();
  });
  // The returned task is dropped at once, so nobody can look at the failure when the work throws
  // during RunUntilIdle. It must be reported exactly once.
  FrameworkElementExtensions::InvokeAsync(dispatcher, [] { throw std::runtime_error("dropped"); });
  dispatcher->RunUntilIdle();
  TaskScheduler::UnobservedTaskException().remove(token);
  EXPECT_EQ(unobserved, 1);
}

class OpacityTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    box = std::make_shared<Border>();
  }
  std::shared_ptr<Border> box;
};

TEST_F(OpacityTest, TwentyMillisecondsOrLessSetsTheOpacityAtOnceAndLongerAnimates) {
  // The last argument is the duration in milliseconds. 20 is the largest value that skips the
  // animation, so 0.4 is in place on return with no time advanced.
  auto quick = FrameworkElementExtensions::SetOpacityAsync(box, 0, 0.4, CancellationToken::None(), 20);
  EXPECT_TRUE(quick.IsCompletedSuccessfully());
  EXPECT_EQ(box->Opacity(), 0.4);

  auto fade = FrameworkElementExtensions::SetOpacityAsync(box, 0, 1, CancellationToken::None(), 21);
  // 21 ms is the shortest duration that animates: the start value applies at once, after 20 ms the
  // fade is part of the way, and the one millisecond left completes it.
  EXPECT_EQ(box->Opacity(), 0.0);
  dispatcher->AdvanceTime(20ms);
  EXPECT_FALSE(fade.IsCompleted());
  EXPECT_GT(box->Opacity(), 0.0);
  dispatcher->AdvanceTime(1ms);
  EXPECT_TRUE(fade.IsCompletedSuccessfully());
  EXPECT_EQ(box->Opacity(), 1.0);
  box->Opacity(0.3);  // the held end value gives way
  EXPECT_EQ(box->Opacity(), 0.3);
}

TEST_F(OpacityTest, CancellingWhileRunningStopsWhereItIsAndAfterwardsChangesNothing) {
  CancellationTokenSource source;
  auto fade = FrameworkElementExtensions::SetOpacityAsync(box, 0, 1, source.Token(), 200);
  // Half of 200 ms on a fade from 0 to 1 gives 0.5. Cancelling must keep that value and not jump
  // to either end, and another 200 ms must not move it.
  dispatcher->AdvanceTime(100ms);
  source.Cancel();
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(fade.IsCanceled());
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);
  dispatcher->AdvanceTime(200ms);
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);

  CancellationTokenSource after;
  auto done = FrameworkElementExtensions::SetOpacityAsync(box, 0, 1, after.Token());
  dispatcher->AdvanceTime(200ms);
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  // A cancel after the end must neither turn the completed task into a cancelled one nor take back
  // the final 1.0.
  after.Cancel();
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_EQ(box->Opacity(), 1.0);

  CancellationTokenSource already;
  already.Cancel();
  // With a token that is already cancelled neither the start value 0 nor the end value 0.2 is
  // applied, so the 1.0 of the previous fade stays.
  EXPECT_TRUE(FrameworkElementExtensions::SetOpacityAsync(box, 0, 0.2, already.Token()).IsCanceled());
  EXPECT_EQ(box->Opacity(), 1.0);
}

TEST_F(OpacityTest, ABeginThatFailsFaultsAndAStopFromElsewhereCancels) {
  auto animation = std::make_shared<DoubleAnimation>();
  Storyboard::SetTarget(*animation, box);
  // The border has no property of this name, so the storyboard cannot begin. BeginAsync must hand
  // that failure over in the task and not throw it at the caller.
  Storyboard::SetTargetProperty(*animation, "Opacityy");
  auto bad = std::make_shared<Storyboard>();
  bad->Children().push_back(animation);
  auto failed = FrameworkElementExtensions::BeginAsync(bad);
  EXPECT_TRUE(failed.IsFaulted());

  // The same storyboard is used again with a valid property, which shows that a failed begin does
  // not spoil a later one.
  Storyboard::SetTargetProperty(*animation, "Opacity");
  animation->To(0.0);
  auto good = FrameworkElementExtensions::BeginAsync(bad);
  dispatcher->AdvanceTime(100ms);
  // The storyboard is stopped directly, without a token, before it has run to its end. The task
  // must then end as cancelled, or its awaiter would wait forever.
  bad->Stop();
  EXPECT_TRUE(good.IsCanceled());
}

// Supplies a frame whose Navigating handler counts each attempt and cancels as many of the first
// ones as refusals says, so attempts shows how often the helper has tried.
class RetryTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    frame = std::make_shared<Frame>();
    frame->Navigating.add([this](const auto&, NavigatingCancelEventArgs& args) {
      ++attempts;
      // The count is raised before the comparison, so refusals = 2 turns away attempts 1 and 2 and
      // lets attempt 3 through.
      if (attempts <= refusals) args.Cancel(true);
    });
  }
  std::shared_ptr<Frame> frame;
  int attempts = 0;
  // 1 << 30 lies far above the retry limits of 50 and 500, so unless a test lowers it the frame
  // refuses every attempt.
  int refusals = 1 << 30;
};

TEST_F(RetryTest, ARefusingFrameIsTriedFiftyTimesOrFiveHundredForTheParameterForm) {
  auto type = Platform::Runtime::Type::Of<ExtensionSamples::EmptyPage>();
  struct Row {
    const char* name;
    // Kept as a function so that the retries start inside the loop below, after attempts has been
    // reset, and not while the table is built.
    std::function<Task<bool>()> start;
    int limit;
  };
  const Row rows[] = {
      {"type", [&] { return FrameworkElementExtensions::TryUntilNavigatedAsync(frame, type); }, 50},
      {"parameter", [&] { return FrameworkElementExtensions::TryUntilNavigatedAsync(frame, type, 7); }, 500},
      {"transition",
       [&] {
         return FrameworkElementExtensions::TryUntilNavigatedAsync(frame, type, 7, std::make_shared<NavigationTransitionInfo>());
       },
       50},
  };
  for (const auto& row : rows) {
    attempts = 0;
    auto task = row.start();
    // Attempts are 100 ms apart, and the last refusal is followed by a wait too: attempt 50 falls
    // at 4900 ms and the task ends at 5000 ms. One millisecond earlier it must still be open.
    dispatcher->AdvanceTime(std::chrono::milliseconds(row.limit * 100 - 1));
    EXPECT_FALSE(task.IsCompleted()) << row.name;
    dispatcher->AdvanceTime(1ms);
    ASSERT_TRUE(task.IsCompleted()) << row.name;
    EXPECT_FALSE(task.Result()) << row.name;
    EXPECT_EQ(attempts, row.limit) << row.name;
  }
}

TEST_F(RetryTest, TheFirstAcceptedAttemptEndsTheRetries) {
  refusals = 2;
  auto task = FrameworkElementExtensions::TryUntilNavigatedAsync(frame, Platform::Runtime::Type::Of<ExtensionSamples::EmptyPage>());
  // The first attempt is made at once and the next two at 100 ms and 200 ms, so the third,
  // accepted one falls exactly here.
  dispatcher->AdvanceTime(200ms);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());
  EXPECT_EQ(attempts, 3);
  EXPECT_TRUE(std::dynamic_pointer_cast<ExtensionSamples::EmptyPage>(frame->Content().As<std::shared_ptr<Page>>()));
}

TEST_F(FrameworkElementExtensionsTest, TreeWalksGoChildrenAfterTheirDescendantsAndFilterByType) {
  auto panel = std::make_shared<StackPanel>();
  auto a = std::make_shared<Border>();
  auto a1 = std::make_shared<Grid>();
  auto b = std::make_shared<StackPanel>();
  a->Child(a1);
  panel->Children().Append(a);
  panel->Children().Append(b);

  // The tree is panel with a and b, and a holds a1. Descendants come before their parent and
  // siblings keep their order, which gives a1, a, b; the starting panel is not part of the result,
  // not even when filtering for StackPanel.
  auto all = FrameworkElementExtensions::GetChildrenRecursive(panel);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], a1);
  EXPECT_EQ(all[1], a);
  EXPECT_EQ(all[2], b);
  auto stacks = FrameworkElementExtensions::GetChildrenRecursive<StackPanel>(panel);
  ASSERT_EQ(stacks.size(), 1u);
  EXPECT_EQ(stacks[0], b);
  EXPECT_TRUE(FrameworkElementExtensions::GetChildren<Frame>(panel).empty());
  ASSERT_EQ(FrameworkElementExtensions::GetChildren(a).size(), 1u);  // a border's, by the tree helper

  // The search climbs past the border a to reach the panel two levels up, and gives null when no
  // ancestor has the type.
  EXPECT_EQ(FrameworkElementExtensions::GetParentOfType<StackPanel>(a1), panel);
  EXPECT_EQ(FrameworkElementExtensions::GetParentOfType<Frame>(a1), nullptr);
  EXPECT_EQ(FrameworkElementExtensions::GetParent(a), panel);

  // The call empties the border it is given: a1 loses its parent, while a itself stays in the
  // panel.
  FrameworkElementExtensions::RemoveFromParent(a);
  EXPECT_EQ(a->Child(), nullptr);
  EXPECT_EQ(FrameworkElementExtensions::GetParent(a1), nullptr);
  EXPECT_EQ(FrameworkElementExtensions::GetParent(a), panel);
}

}  // namespace
