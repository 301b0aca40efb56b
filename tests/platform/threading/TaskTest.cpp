/*
 * Pins down where and when awaiting code resumes, how tasks end, and how they combine. Small
 * coroutines write their steps and thread into a Trace, and the tests complete the awaited task by
 * hand through a TaskCompletionSource, from the dispatcher thread or from another one. Where a
 * continuation has been queued, Await lets the dispatcher run it. The delay test moves the
 * fixture's clock by hand instead of sleeping.
 */
#include "platform/threading/Task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/threading/ThreadPool.h"
#include "tests/support/DispatcherTest.h"

using namespace Platform::Threading;
using Platform::Runtime::InvalidOperationException;

namespace {

class TaskTest : public Lumiva::Testing::DispatcherTest {};

struct Trace {
  std::vector<std::string> steps;
  std::thread::id resumedOn;
};

// Starts running in the call itself, so "before" is recorded before the caller gets the task. The
// trace is held by raw pointer and must outlive the coroutine.
Task<int> AwaitAndRecord(Task<int> task, Trace* trace) {
  trace->steps.push_back("before");
  int value = co_await task;
  trace->resumedOn = std::this_thread::get_id();
  trace->steps.push_back("after");
  co_return value + 1;
}

// ConfigureAwait(false) drops the captured dispatcher, so the rest runs on whichever thread
// completes the task.
Task<int> AwaitWithoutContext(Task<int> task, Trace* trace) {
  int value = co_await task.ConfigureAwait(false);
  trace->resumedOn = std::this_thread::get_id();
  co_return value;
}

// The join means SetResult has returned before the caller goes on, so a continuation that wrongly
// ran on the new thread would already show in the trace.
void CompleteOnPool(TaskCompletionSource<int> source, int value) {
  std::thread([source, value]() mutable { source.SetResult(value); }).join();
}

}  // namespace

TEST_F(TaskTest, ContinuationCompletedFromAnotherThreadResumesOnTheCapturedDispatcher) {
  TaskCompletionSource<int> source;
  Trace trace;
  auto task = AwaitAndRecord(source.GetTask(), &trace);
  CompleteOnPool(source, 41);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"before"}))
      << "the continuation must wait for the dispatcher";
  EXPECT_EQ(Await(task), 42);
  EXPECT_EQ(trace.resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, CompletionOnTheCapturedContextRunsTheContinuationBeforeSetResultReturns) {
  TaskCompletionSource<int> source;
  Trace trace;
  auto task = AwaitAndRecord(source.GetTask(), &trace);
  source.SetResult(1);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // Zero items run: the continuation went inline and was not also queued.
  EXPECT_EQ(dispatcher->RunUntilIdle(), 0u);
}

TEST_F(TaskTest, WithoutACapturedContextTheContinuationRunsOnTheCompletingThread) {
  TaskCompletionSource<int> source;
  Trace trace;
  auto task = AwaitWithoutContext(source.GetTask(), &trace);
  std::thread::id completer;
  std::thread([&] {
    completer = std::this_thread::get_id();
    source.SetResult(5);
  }).join();
  EXPECT_TRUE(task.IsCompleted()) << "no dispatcher involved";
  EXPECT_EQ(trace.resumedOn, completer);

  // A coroutine started on the pool has no context either.
  TaskCompletionSource<int> second;
  // Signals that the inner coroutine is already suspended on second. Without it SetResult(1) could
  // come first, the await would not suspend, and the pool thread would be recorded instead of this
  // one.
  TaskCompletionSource<void> suspended;
  Trace pooled;
  auto onPool = Task<>::Run([&pooled, t = second.GetTask(), suspended]() mutable {
    auto inner = AwaitAndRecord(t, &pooled);
    suspended.SetResult();
    return inner;
  });
  Await(suspended.GetTask());
  second.SetResult(1);
  EXPECT_EQ(pooled.resumedOn, std::this_thread::get_id());
  EXPECT_EQ(Await(onPool), 2);
}

TEST_F(TaskTest, AwaitingACompletedTaskDoesNotSuspend) {
  Trace trace;
  auto task = AwaitAndRecord(Task<>::FromResult(3), &trace);
  EXPECT_EQ(trace.steps.size(), 2u);
  EXPECT_EQ(task.Result(), 4);
}

namespace {
// Awaiting a completed task does not suspend, so the throw happens within the call and the
// returned task is already faulted.
Task<void> Throws() {
  co_await Task<>::CompletedTask();
  throw std::logic_error("bad");
}
Task<void> ThrowsCancellation(CancellationToken token) {
  co_await Task<>::CompletedTask();
  throw OperationCanceledException(token);
}
Task<std::string> Rethrows(Task<void> inner) {
  try {
    co_await inner;
  } catch (const std::logic_error& e) {
    co_return std::string("caught ") + e.what();
  }
  co_return "nothing";
}
}  // namespace

TEST_F(TaskTest, OutcomesOfCoroutines) {
  auto faulted = Throws();
  EXPECT_EQ(faulted.Status(), TaskStatus::Faulted);
  EXPECT_EQ(Rethrows(faulted).Result(), "caught bad");

  CancellationTokenSource source;
  auto canceled = ThrowsCancellation(source.Token());
  EXPECT_EQ(canceled.Status(), TaskStatus::Canceled);
  try {
    canceled.Wait();
    FAIL();
  } catch (const OperationCanceledException& e) {
    EXPECT_EQ(e.Token(), source.Token()) << "the original cancellation travels with the task";
  }
}

TEST_F(TaskTest, CompletionSourceCompletesOnce) {
  TaskCompletionSource<int> source;
  EXPECT_TRUE(source.TrySetResult(1));
  EXPECT_FALSE(source.TrySetResult(2));
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_THROW(source.SetResult(3), InvalidOperationException);
  // The null check comes before the check for completion: the source already holds 1, yet this is
  // the argument error.
  EXPECT_THROW(source.SetException(nullptr), Platform::Runtime::ArgumentNullException);
  EXPECT_EQ(source.GetTask().Result(), 1);

  TaskCompletionSource<void> canceled;
  canceled.SetCanceled();
  EXPECT_THROW(canceled.GetTask().Wait(), TaskCanceledException);
}

namespace {
Task<void> HoldsLockAcrossReturn(std::mutex* mutex, TaskCompletionSource<void> gate) {
  co_await gate.GetTask();
  // Still locked at co_return; the lock goes only when the coroutine's locals are destroyed, and
  // the awaiting LocksAfter must resume after that, on the same thread.
  std::unique_lock lock(*mutex);
  co_return;
}
Task<void> LocksAfter(Task<void> inner, std::mutex* mutex) {
  co_await inner;
  std::lock_guard lock(*mutex);  // would deadlock if the callee's locals were still alive
}
}  // namespace

TEST_F(TaskTest, ContinuationsRunAfterTheFinishedCoroutineReleasedItsLocals) {
  std::mutex mutex;
  TaskCompletionSource<void> gate;
  auto chained = LocksAfter(HoldsLockAcrossReturn(&mutex, gate), &mutex);
  gate.SetResult();
  EXPECT_TRUE(chained.IsCompletedSuccessfully());
}

TEST_F(TaskTest, BlockingWaitIsRefusedOnTheDispatcherThread) {
  TaskCompletionSource<int> source;
  EXPECT_THROW(source.GetTask().Wait(), InvalidOperationException);
  // A completed task has nothing to wait for, so Result is allowed on this thread.
  source.SetResult(1);
  EXPECT_EQ(source.GetTask().Result(), 1);
}

TEST_F(TaskTest, RunExecutesOnThePoolAndUnwrapsTasks) {
  auto id = Task<>::Run([] { return std::this_thread::get_id(); });
  EXPECT_NE(Await(id), std::this_thread::get_id());

  auto nested = Task<>::Run([]() -> Task<int> { co_return 7; });
  EXPECT_EQ(Await(nested), 7);

  auto failing = Task<>::Run([]() -> int { throw std::runtime_error("x"); });
  // RunUntil only waits for the end, leaving the exception in the task to be examined below.
  dispatcher->RunUntil(failing);
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.Wait(), std::runtime_error);

  CancellationTokenSource source;
  source.Cancel();
  bool ran = false;
  // The token is cancelled beforehand, so the task is already cancelled on return and the lambda
  // does not run.
  auto skipped = Task<>::Run([&ran] { ran = true; }, source.Token());
  EXPECT_TRUE(skipped.IsCanceled());
  EXPECT_FALSE(ran);
}

TEST_F(TaskTest, DelayCompletesOnlyWhenTheClockReachesIt) {
  auto delay = Task<>::Delay(std::chrono::milliseconds(100));
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(delay.IsCompleted());
  dispatcher->AdvanceTime(std::chrono::milliseconds(99));
  EXPECT_FALSE(delay.IsCompleted());
  dispatcher->AdvanceTime(std::chrono::milliseconds(1));
  EXPECT_TRUE(delay.IsCompletedSuccessfully());

  EXPECT_TRUE(Task<>::Delay(0).IsCompletedSuccessfully());

  CancellationTokenSource source;
  // A delay of -1 has no end of its own: a day passes and only the token finishes it. Cancelling
  // also takes its entry off the clock, hence the pending count of 0.
  auto forever = Task<>::Delay(-1, source.Token());
  dispatcher->AdvanceTime(std::chrono::hours(24));
  EXPECT_FALSE(forever.IsCompleted());
  source.Cancel();
  EXPECT_TRUE(forever.IsCanceled());
  EXPECT_EQ(clock->PendingCount(), 0u);
}

TEST_F(TaskTest, WhenAllOutcomes) {
  auto ok = [](int v) { return Task<>::FromResult(v); };
  auto fault = [] { return Task<>::FromException<int>(std::make_exception_ptr(std::runtime_error("f"))); };
  auto cancel = [] { return Task<>::FromCanceled<int>(); };

  auto all = Task<>::WhenAll(std::vector<Task<int>>{ok(1), ok(2), ok(3)});
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

  // A fault outranks a cancellation even when the cancelled task comes first in the list.
  auto faultedAndCanceled = Task<>::WhenAll(std::vector<Task<int>>{cancel(), fault(), ok(1)});
  EXPECT_TRUE(faultedAndCanceled.IsFaulted());
  EXPECT_THROW(faultedAndCanceled.Wait(), std::runtime_error);

  auto canceled = Task<>::WhenAll(std::vector<Task<int>>{ok(1), cancel()});
  EXPECT_TRUE(canceled.IsCanceled());

  auto twoFaults = Task<>::WhenAll(std::vector<Task<int>>{fault(), fault()});
  EXPECT_EQ(twoFaults.Exceptions().size(), 2u);

  EXPECT_TRUE(Task<>::WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());

  TaskCompletionSource<void> pending;
  auto waiting = Task<>::WhenAll(std::vector<Task<void>>{Task<>::CompletedTask(), pending.GetTask()});
  EXPECT_FALSE(waiting.IsCompleted());
  pending.SetResult();
  EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(TaskTest, WhenAnyGivesTheFirstToComplete) {
  TaskCompletionSource<int> a, b;
  auto any = Task<>::WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
  b.SetResult(2);
  a.SetResult(1);
  // Compares task handles rather than values; the later completion of a does not change the
  // winner.
  EXPECT_EQ(any.Result(), b.GetTask());
}

TEST_F(TaskTest, AFaultedTaskDroppedUnobservedIsReportedOnce) {
  int reported = 0;
  std::string message;
  auto token = TaskScheduler::UnobservedTaskException().add([&](UnobservedTaskExceptionEventArgs& e) {
    ++reported;
    message = Platform::Runtime::MessageOf(e.Exception);
  });
  {
    // Both handles share one outcome, so the report comes once, when the last of them goes.
    auto task = Throws();
    auto copy = task;
  }
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(message, "bad");

  {
    auto task = Throws();
    // Reading Exception counts as observing the failure, so dropping this task reports nothing.
    EXPECT_NE(task.Exception(), nullptr);
  }
  { auto awaited = Rethrows(Throws()); }
  {
    CancellationTokenSource source;
    auto canceled = ThrowsCancellation(source.Token());
  }
  EXPECT_EQ(reported, 1) << "observed failures and cancellations are not reported";
  // The handler refers to this test's locals and the event outlives the test, so it must be
  // removed before they go.
  TaskScheduler::UnobservedTaskException().remove(token);
}
