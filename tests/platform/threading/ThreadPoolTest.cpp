#include "platform/threading/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "tests/support/Gate.h"

using Platform::Threading::ThreadPool;
using namespace std::chrono_literals;

namespace {

// The process's end: what was queued still runs, nothing new is taken, and the workers are joined
// once the work is done, never while it runs.
TEST(ThreadPoolTest, StopFinishesWhatWasQueuedRefusesWhatComesAfterAndJoins) {
  ThreadPool pool(2);
  Lumiva::Testing::Gate gate, started;
  std::atomic<int> ran{0};
  pool.Post([&] {
    started.Open();
    gate.Wait();
    ++ran;
    pool.Post([&] { ran += 100; });
  });
  started.Wait();
  pool.Post([&] { ++ran; });

  // A worker is still busy: no wait at all says so.
  EXPECT_FALSE(pool.Stop(0ms));
  pool.Post([&] { ran += 100; });
  gate.Open();
  // The limit is a backstop: the wait ends when the last worker does.
  EXPECT_TRUE(pool.Stop(20s));
  EXPECT_EQ(ran, 2);
  pool.Post([&] { ran += 100; });
  EXPECT_EQ(ran, 2);
}

}  // namespace
