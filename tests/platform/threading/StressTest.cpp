/*
 * Puts tasks and cancellation under contention from pool threads. One test has pool work set two
 * thousand results while a single coroutine on the dispatcher adds them up; the other cancels a
 * token while callbacks are still being registered on it. The counters are atomic because several
 * threads may raise them, and each is read only after awaiting the work that raises it.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/threading/Task.h"
#include "tests/support/DispatcherTest.h"

using namespace Platform::Threading;

namespace {

class ThreadingStressTest : public Lumiva::Testing::DispatcherTest {};

Task<int> SumOnDispatcher(std::vector<Task<int>> inputs, std::thread::id uiThread,
                          std::atomic<int>* wrongThread) {
  int sum = 0;
  for (auto& input : inputs) {
    sum += co_await input;
    // Checked after each await, since that is where the coroutine could come back on another
    // thread.
    if (std::this_thread::get_id() != uiThread) ++*wrongThread;
  }
  co_return sum;
}

}  // namespace

TEST_F(ThreadingStressTest, ManyPoolCompletionsAwaitedOnTheDispatcher) {
  constexpr int kCount = 2000;
  std::vector<TaskCompletionSource<int>> sources(kCount);
  std::vector<Task<int>> inputs;
  for (auto& source : sources) inputs.push_back(source.GetTask());
  std::atomic<int> wrongThread{0};
  auto sum = SumOnDispatcher(inputs, std::this_thread::get_id(), &wrongThread);

  std::vector<Task<void>> completers;
  for (int i = 0; i < kCount; ++i)
    completers.push_back(Task<>::Run([source = sources[i], i]() mutable { source.SetResult(i); }));
  auto all = Task<>::WhenAll(completers);

  // 0 + 1 + ... + 1999 gives 1999000, which fits an int.
  EXPECT_EQ(Await(sum), kCount * (kCount - 1) / 2);
  Await(all);
  EXPECT_EQ(wrongThread.load(), 0);
}

TEST_F(ThreadingStressTest, CancellationRacesWithRegistrationAndCompletion) {
  for (int round = 0; round < 200; ++round) {
    CancellationTokenSource source;
    std::atomic<int> calls{0};
    auto registering = Task<>::Run([token = source.Token(), &calls] {
      for (int i = 0; i < 20; ++i) token.Register([&calls] { ++calls; });
    });
    auto cancelling = Task<>::Run([source]() mutable { source.Cancel(); });
    Await(Task<>::WhenAll(std::vector<Task<void>>{registering, cancelling}));
    EXPECT_EQ(calls.load(), 20) << "every callback runs exactly once, before or after the cancel";
  }
}
