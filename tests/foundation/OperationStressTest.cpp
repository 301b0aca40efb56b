/*
 * Sends reads and writes from pool threads and the UI thread through three layers and checks that
 * no two operations on one key overlap. A per-key queue admits an operation, a container tracks
 * it, and a limiter shared by the keys lets Work run. Work counts overlaps in the Rig, which the
 * test reads once the producers have ended and both queues are paused. The Rig is a local passed
 * by pointer, so this waiting must finish before the test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "foundation/operation/KeyOperationContainer.h"
#include "foundation/operation/KeyOperationQueue.h"
#include "tests/support/DispatcherTest.h"

using namespace Lumiva::Operation;
using namespace Platform::Threading;

namespace {

constexpr int kWrite = 0, kRead = 1;
constexpr int kKeys = 16;
constexpr int kProducers = 8;  // pool producers; the UI thread is one more
// Far more operations than keys, so they collide: each producer reaches each key 9 or 10 times
// (150 / 16 = 9.4).
constexpr int kOperationsEach = 150;
constexpr int kParallelLimit = 3;

// The way a cache uses the queues: per-key read and write rules, a container for the status,
// and a plain queue limiting the work across keys.
struct Rig {
  std::shared_ptr<KeyOperationQueue<int, int>> keyed = std::make_shared<KeyOperationQueue<int, int>>();
  std::shared_ptr<KeyOperationContainer<int, OperationInfo>> container =
      std::make_shared<KeyOperationContainer<int, OperationInfo>>();
  std::shared_ptr<OperationQueue<int>> limiter = std::make_shared<OperationQueue<int>>();
  CancellationTokenSource shared;  // a long-lived caller token, cancelled half-way

  std::atomic<int> activePerKey[kKeys] = {};
  std::atomic<int> activeOverall{0};
  std::atomic<int> violations{0};
  std::mutex admittedMutex;
  std::map<std::pair<int, int>, std::vector<int>> readsAdmitted;  // (key, producer) -> sequence

  // Reads wait for writes and for other reads. A write waits for reads and cancels the other
  // writes of its key, waiting or running.
  Rig() {
    keyed->GetRule(kRead)->Await(std::vector<int>{kWrite, kRead});
    keyed->GetRule(kWrite)->Await(std::vector<int>{kRead});
    keyed->GetRule(kWrite)->CancelWaiting(std::vector<int>{kWrite});
    keyed->GetRule(kWrite)->CancelRuning(std::vector<int>{kWrite});
    limiter->GetRule(0)->Concurrency(kParallelLimit);
  }
};

Task<int> Work(Rig* rig, int key, int value, CancellationToken token) {
  // fetch_add returns the count before the addition, so 0 means the key was idle. In the next
  // check 0 to 2 are the three allowed slots, and 3 means a fourth operation got in.
  if (rig->activePerKey[key].fetch_add(1) != 0) ++rig->violations;
  if (rig->activeOverall.fetch_add(1) >= kParallelLimit) ++rig->violations;
  co_await Task<>::Run([] {});
  rig->activeOverall.fetch_sub(1);
  rig->activePerKey[key].fetch_sub(1);
  // Thrown after both counts are back down; leaving earlier would make later operations on the key
  // look like overlaps.
  token.ThrowIfCancellationRequested();
  co_return value;
}

Task<int> AddOne(Rig* rig, int producer, int sequence) {
  const int key = (producer * 7 + sequence) % kKeys;
  const int type = sequence % 3 == 0 ? kWrite : kRead;
  const auto token = sequence % 2 ? rig->shared.Token() : CancellationToken();
  return rig->keyed->AddAsync<int>(key, type, token, [rig, key, type, producer, sequence](CancellationToken keyToken) {
    if (type == kRead) {
      // Noted when the queue calls the function, not when it is added, so the list shows the order
      // of admission.
      std::lock_guard lock(rig->admittedMutex);
      rig->readsAdmitted[{key, producer}].push_back(sequence);
    }
    return rig->container->StartOperationAsync<int>(key, keyToken, [rig, key, sequence](CancellationToken own) {
      return rig->limiter->AddAsync<int>(0, own, [rig, key, sequence](CancellationToken limited) {
        return Work(rig, key, sequence + 1, limited);
      });
    });
  });
}

Task<void> Produce(Rig* rig, int producer) {
  std::vector<Task<int>> results;
  for (int i = 0; i < kOperationsEach; ++i) {
    results.push_back(AddOne(rig, producer, i));
    // Readers off the executor while it works.
    rig->keyed->Status();
    rig->container->GetOperationInfo(i % kKeys);
    // Odd sequences share this token, so the cancellation hits operations in flight as well as
    // later ones.
    if (producer == 1 && i == kOperationsEach / 2) rig->shared.Cancel();
  }
  for (auto& result : results) {
    try {
      co_await result;
    } catch (const OperationCanceledException&) {
      // Added after the shared token was cancelled.
    }
  }
}

class OperationStressTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(OperationStressTest, KeyedOperationsFromThePoolAndTheUiThreadStayExclusivePerKey) {
  Rig rig;
  std::vector<Task<void>> producers;
  for (int producer = 1; producer <= kProducers; ++producer)
    producers.push_back(Task<>::Run([&rig, producer] { return Produce(&rig, producer); }));
  auto ui = Produce(&rig, 0);
  rig.keyed->PauseAsync(false);
  dispatcher->RunUntilIdle();
  rig.keyed->Start();
  producers.push_back(ui);

  Await(Task<>::WhenAll(producers));
  // A queue's last bookkeeping may still run on a pool thread after its last result; a pause is
  // handed to that thread and completes after it.
  Await(rig.keyed->PauseAsync(false));
  Await(rig.limiter->PauseAsync(false));

  EXPECT_EQ(rig.violations.load(), 0);
  auto idle = [](const OperationQueue<int>& queue) {
    return queue.RuningOperations().empty() && queue.WaitingOperations().empty();
  };
  EXPECT_TRUE(idle(*rig.limiter));
  const auto queues = rig.keyed->OperationQueueDictionary();
  EXPECT_LE(queues.size(), static_cast<std::size_t>(kKeys));
  for (const auto& [key, queue] : queues) EXPECT_TRUE(idle(*queue)) << key;
  for (int key = 0; key < kKeys; ++key) EXPECT_EQ(rig.container->GetOperationInfo(key), nullptr);
  // Cancelled reads may leave gaps but not change the order. Producer 0 reads key 0 at 16, 32, 64
  // and 80, since 0 and 48 are writes.
  for (const auto& [where, sequence] : rig.readsAdmitted)
    EXPECT_TRUE(std::is_sorted(sequence.begin(), sequence.end()))
        << "reads of key " << where.first << " from producer " << where.second << " left out of order";
}

}  // namespace
