/*
 * Checks a counting semaphore whose waits return tasks. A wait takes a permit at once or joins a
 * queue, and a release hands its permit to the oldest live waiter or, if there is none, adds it to
 * the count. Most tests step through this on one thread, where the effect of a release or cancel
 * is visible as soon as the call returns; the last one races threads against each other.
 */
#include "platform/threading/AsyncSemaphore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/SemaphorePermit.h"

using namespace Platform::Threading;

namespace {

TEST(AsyncSemaphoreTest, PermitsGoToWaitersInArrivalOrderAndNoWaitBlocks) {
  AsyncSemaphore gate(2, 2);
  auto first = gate.WaitAsync();
  auto second = gate.WaitAsync();
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_EQ(gate.CurrentCount(), 0u);

  auto third = gate.WaitAsync();
  auto fourth = gate.WaitAsync();
  EXPECT_FALSE(third.IsCompleted()) << "a wait without a permit returns a pending task";
  EXPECT_EQ(gate.WaitingCount(), 2u);

  // The release completes the third wait before it returns. The count stays at 0, so no newcomer
  // could take the permit ahead of the queue.
  gate.Release();
  EXPECT_TRUE(third.IsCompletedSuccessfully());
  EXPECT_FALSE(fourth.IsCompleted());
  EXPECT_EQ(gate.CurrentCount(), 0u) << "a handed-over permit never passes through the pool";
  gate.Release();
  EXPECT_TRUE(fourth.IsCompletedSuccessfully());
  gate.Release();
  gate.Release();
  EXPECT_EQ(gate.CurrentCount(), 2u);
}

// The holder does not wait for a permit itself; it takes over one already obtained and releases it
// in its destructor. While the exception unwinds, two holders are destroyed but just one release
// happens, and it goes to the queued wait.
TEST(AsyncSemaphoreTest, APermitHolderGivesItsPermitBackOnceWhateverEndsIt) {
  auto gate = std::make_shared<AsyncSemaphore>(1, 1);
  gate->WaitAsync().Wait();
  auto next = gate->WaitAsync();
  try {
    SemaphorePermit held(gate);
    SemaphorePermit moved(std::move(held));
    throw Platform::Runtime::InvalidOperationException("the guarded work failed");
  } catch (const Platform::Runtime::InvalidOperationException&) {
  }
  EXPECT_TRUE(next.IsCompletedSuccessfully()) << "the waiter got the permit the failed work held";
  { SemaphorePermit taken(gate); }
  EXPECT_EQ(gate->CurrentCount(), 1u) << "a moved-from holder gives nothing back";
}

TEST(AsyncSemaphoreTest, ACancelledWaitTakesNoPermitAndLosesNone) {
  AsyncSemaphore gate(1, 1);
  gate.WaitAsync().Wait();
  CancellationTokenSource source;
  auto cancelled = gate.WaitAsync(source.Token());
  auto kept = gate.WaitAsync();
  source.Cancel();
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_EQ(gate.WaitingCount(), 1u);

  gate.Release();
  EXPECT_TRUE(kept.IsCompletedSuccessfully()) << "the permit skips the cancelled waiter";
  gate.Release();
  EXPECT_EQ(gate.CurrentCount(), 1u);

  CancellationTokenSource already;
  already.Cancel();
  // A permit is free here, yet a token that is already cancelled wins, and the count stays at 1.
  EXPECT_TRUE(gate.WaitAsync(already.Token()).IsCanceled());
  EXPECT_EQ(gate.CurrentCount(), 1u);

  // Cancelling after the permit arrived changes nothing.
  CancellationTokenSource late;
  auto granted = gate.WaitAsync(late.Token());
  late.Cancel();
  EXPECT_TRUE(granted.IsCompletedSuccessfully());
  EXPECT_EQ(gate.CurrentCount(), 0u);
}

TEST(AsyncSemaphoreTest, BadCountsAndAReleaseWithoutAWaitAreRefused) {
  EXPECT_THROW(AsyncSemaphore(0, 0), Platform::Runtime::ArgumentOutOfRangeException);
  // More permits at the start than the maximum allows.
  EXPECT_THROW(AsyncSemaphore(3, 2), Platform::Runtime::ArgumentOutOfRangeException);
  AsyncSemaphore gate(1, 1);
  // The count is already at its maximum, so the release throws and leaves it unchanged.
  EXPECT_THROW(gate.Release(), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(gate.CurrentCount(), 1u);
}

// Many threads racing waits, releases and cancellations: the bound holds and every permit
// comes back.
TEST(AsyncSemaphoreTest, ThreadsRacingNeverExceedTheBoundAndReturnEveryPermit) {
  constexpr std::size_t kPermits = 3;
  AsyncSemaphore gate(kPermits, kPermits);
  std::atomic<int> inside{0}, peak{0}, done{0};
  auto work = [&](int seed) {
    for (int i = 0; i < 300; ++i) {
      CancellationTokenSource source;
      auto wait = gate.WaitAsync((i + seed) % 7 == 0 ? source.Token() : CancellationToken{});
      // The cancel races with releases on other threads. If a permit came first, the wait succeeds
      // and that permit must be given back like any other.
      if ((i + seed) % 7 == 0) source.Cancel();
      try {
        wait.Wait();
      } catch (const OperationCanceledException&) {
        // A cancelled wait got no permit, so releasing here would add one too many.
        continue;
      }
      int now = ++inside;
      int seen = peak.load();
      // Raises the peak to this thread's value. A failed exchange reloads "seen", so the loop ends
      // once another thread has stored an equal or higher peak.
      while (now > seen && !peak.compare_exchange_weak(seen, now)) {
      }
      // Has to come before the release; otherwise the next thread could enter while this one is
      // still counted, and the peak could pass 3 with the bound intact.
      --inside;
      gate.Release();
      ++done;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) threads.emplace_back(work, t);
  for (auto& thread : threads) thread.join();
  EXPECT_LE(peak.load(), static_cast<int>(kPermits));
  EXPECT_GT(done.load(), 0);
  EXPECT_EQ(gate.CurrentCount(), kPermits);
  EXPECT_EQ(gate.WaitingCount(), 0u);
}

}  // namespace
