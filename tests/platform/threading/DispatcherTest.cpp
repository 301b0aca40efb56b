/*
 * Checks the work queue that belongs to one thread, and the timers that run on it. Posted work
 * waits until the owning thread pumps the queue, one item at a time, until idle or until a
 * condition holds; higher priorities go first. Other threads may post but not pump. In the fixture
 * tests time moves only through AdvanceTime, which also runs the timer ticks that fall due, while
 * the last two tests use a separate process to see how a dispatcher behaves at exit.
 */
#include "platform/threading/Dispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/threading/DispatcherTimer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DispatcherTest.h"

using namespace Platform::Threading;

class DispatcherTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(DispatcherTest, HigherPrioritiesRunFirstAndEqualOnesInPostingOrder) {
  std::string order;
  dispatcher->Post(DispatcherPriority::Idle, [&] { order += "i"; });
  dispatcher->Post(DispatcherPriority::Low, [&] { order += "l1"; });
  dispatcher->Post(DispatcherPriority::Normal, [&] { order += "n1"; });
  dispatcher->Post(DispatcherPriority::High, [&] {
    order += "h";
    // Posted while the queue is being pumped, yet it runs before the waiting Normal items, because
    // the next item is chosen afresh each time. It is also the seventh item in the count below.
    dispatcher->Post(DispatcherPriority::High, [&] { order += "H"; });
  });
  dispatcher->Post(DispatcherPriority::Normal, [&] { order += "n2"; });
  dispatcher->Post(DispatcherPriority::Low, [&] { order += "l2"; });
  EXPECT_EQ(dispatcher->RunUntilIdle(), 7u);
  EXPECT_EQ(order, "hHn1n2l1l2i");
}

TEST_F(DispatcherTest, APumpLimitedByPriorityLeavesLowerWorkQueued) {
  std::string order;
  dispatcher->Post(DispatcherPriority::Idle, [&] { order += "i"; });
  dispatcher->Post(DispatcherPriority::Normal, [&] { order += "n"; });
  dispatcher->Post(DispatcherPriority::Low, [&] { order += "l"; });
  EXPECT_TRUE(dispatcher->HasWork(DispatcherPriority::Normal));
  // The argument is the lowest priority to run, so this takes Normal and then Low and returns
  // false with the Idle item still queued.
  while (dispatcher->RunOne(DispatcherPriority::Low)) {
  }
  EXPECT_EQ(order, "nl");
  EXPECT_FALSE(dispatcher->HasWork(DispatcherPriority::Low));
  EXPECT_TRUE(dispatcher->HasWork());
  EXPECT_TRUE(dispatcher->RunOne());
  EXPECT_EQ(order, "nli");
  EXPECT_FALSE(dispatcher->HasWork());
}

TEST_F(DispatcherTest, RunAsyncAndInvokeAsyncCompleteWithTheWork) {
  bool ran = false;
  auto run = dispatcher->RunAsync(DispatcherPriority::Normal, [&] { ran = true; });
  EXPECT_FALSE(run.IsCompleted());
  Await(run);
  EXPECT_TRUE(ran);

  auto value = dispatcher->InvokeAsync([] { return 6 * 7; });
  EXPECT_EQ(Await(value), 42);

  auto failing = dispatcher->RunAsync(DispatcherPriority::Normal, [] { throw std::runtime_error("x"); });
  // Pumps until the task has ended without throwing its failure, so the faulted state can be
  // checked afterwards.
  dispatcher->RunUntil(failing);
  EXPECT_TRUE(failing.IsFaulted());
  failing.Exception();
}

TEST_F(DispatcherTest, ThreadAccessBelongsToTheOwningThread) {
  EXPECT_TRUE(dispatcher->HasThreadAccess());
  EXPECT_EQ(Dispatcher::ForCurrentThread(), dispatcher);
  // Starts as true so that the false expected below can only come from the other thread.
  bool otherHasAccess = true;
  std::shared_ptr<Dispatcher> otherCurrent;
  bool pumpRefused = false;
  // The join at the end makes sure the thread has written its results before they are read, which
  // also lets it capture locals by reference.
  std::thread([&] {
    otherHasAccess = dispatcher->HasThreadAccess();
    otherCurrent = Dispatcher::ForCurrentThread();
    try {
      dispatcher->RunOne();
    } catch (const Platform::Runtime::InvalidOperationException&) {
      pumpRefused = true;
    }
  }).join();
  EXPECT_FALSE(otherHasAccess);
  EXPECT_EQ(otherCurrent, nullptr);
  EXPECT_TRUE(pumpRefused);
}

TEST_F(DispatcherTest, RunUntilWaitsForWorkFromOtherThreads) {
  auto posted = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([d = dispatcher, posted] {
    d->Post(DispatcherPriority::Normal, [posted] { posted->store(true); });
  });
  // The queue may still be empty at this point, so the call has to wait for the worker's post
  // instead of returning when idle. The flag is set by the posted work on this thread, not by the
  // worker.
  dispatcher->RunUntil([&] { return posted->load(); });
  worker.join();
  EXPECT_TRUE(posted->load());
}

TEST_F(DispatcherTest, ShutdownDropsWorkAndDetachesFromTheThread) {
  bool ran = false;
  dispatcher->Post(DispatcherPriority::Normal, [&] { ran = true; });
  dispatcher->Shutdown();
  // Posting after shutdown does not throw; the work is dropped like the item queued before it, and
  // the pump finds nothing to run.
  dispatcher->Post(DispatcherPriority::Normal, [&] { ran = true; });
  EXPECT_FALSE(dispatcher->RunOne());
  EXPECT_FALSE(ran);
  EXPECT_EQ(SynchronizationContext::Current(), nullptr);
  EXPECT_EQ(Dispatcher::ForCurrentThread(), nullptr);
}

TEST_F(DispatcherTest, TimerTicksEveryIntervalOnTheClock) {
  auto timer = std::make_shared<DispatcherTimer>();
  timer->Interval(std::chrono::milliseconds(30000));
  int ticks = 0;
  timer->Tick.add([&] { ++ticks; });
  timer->Start();
  dispatcher->AdvanceTime(std::chrono::milliseconds(29999));
  EXPECT_EQ(ticks, 0);
  dispatcher->AdvanceTime(std::chrono::milliseconds(1));
  EXPECT_EQ(ticks, 1);
  // One jump over two intervals gives both ticks, at 60000 and 90000, not a single merged one.
  dispatcher->AdvanceTime(std::chrono::milliseconds(60000));
  EXPECT_EQ(ticks, 3);
  timer->Stop();
  dispatcher->AdvanceTime(std::chrono::milliseconds(60000));
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer->IsEnabled());
}

TEST_F(DispatcherTest, ATimerStoppedInItsTickAndStartedLaterWaitsAWholeInterval) {
  auto timer = std::make_shared<DispatcherTimer>();
  timer->Interval(std::chrono::milliseconds(100));
  std::vector<long> tickTimes;
  timer->Tick.add([&] {
    tickTimes.push_back(clock->Now().count());
    // Stopping inside the tick must also prevent the next one. The handler holds the timer by
    // reference, so the timer does not own itself through its own handler.
    timer->Stop();
  });
  timer->Start();
  dispatcher->AdvanceTime(std::chrono::milliseconds(150));
  timer->Start();  // 150: next tick at 250
  // The interval counts from the new start at 150, not from the old rhythm, which would tick at
  // 200. The tick at 250 stops the timer again, so the rest of the 1000 adds nothing.
  dispatcher->AdvanceTime(std::chrono::milliseconds(1000));
  EXPECT_EQ(tickTimes, (std::vector<long>{100, 250}));
}

TEST_F(DispatcherTest, AStartedTimerKeepsItselfAlive) {
  // Declared outside the block because the handler still writes to it after the last outside
  // reference to the timer is gone.
  int ticks = 0;
  {
    auto timer = std::make_shared<DispatcherTimer>();
    timer->Interval(std::chrono::milliseconds(10));
    timer->Tick.add([&] { ++ticks; });
    timer->Start();
  }
  dispatcher->AdvanceTime(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks, 3);
}

// A dispatcher kept by a static outlives the thread's own state: the process still ends cleanly.
TEST(DispatcherAtExitChild, KeepsItsDispatcherInAStatic) {
  // Does nothing in a normal run of the tests; the test below starts this program again with the
  // variable set.
  if (!std::getenv("LUMIVA_DISPATCHER_AT_EXIT_CHILD")) GTEST_SKIP() << "only as a child process";
  // Statics are destroyed after the main thread's thread-local objects, so these two dispatchers
  // are torn down when any such state of the thread is already gone.
  static std::shared_ptr<Dispatcher> kept;
  static std::shared_ptr<Dispatcher> other;
  kept = Dispatcher::CreateForCurrentThread();
  // A second dispatcher replaces the first as the thread's current one, so at exit one is current
  // and the other is not.
  other = Dispatcher::CreateForCurrentThread();
  // Left in the queue on purpose, so that the dispatcher is destroyed with work pending.
  kept->Post(DispatcherPriority::Normal, [] {});
  EXPECT_EQ(Dispatcher::ForCurrentThread(), other);
}

// The failure looked for would come after the child's test has finished, while its statics are
// destroyed, so only the exit code of a separate process can show it. A crash there or a failed
// check in the child gives a code other than 0.
TEST(DispatcherAtExit, ADispatcherDestroyedAmongTheStaticsEndsTheProcessCleanly) {
  EXPECT_EQ(Lumiva::Testing::RunThisTestProgram("DispatcherAtExitChild.*", {{"LUMIVA_DISPATCHER_AT_EXIT_CHILD", "1"}},
                                                std::chrono::seconds(60)),
            0);
}
