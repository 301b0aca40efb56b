#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Platform::Threading {

// A counting gate whose waits are tasks: a caller without a permit awaits instead of blocking its
// thread, so a pool thread is never parked on the gate. Permits go to waiters in arrival order.
// Safe from any thread.
class AsyncSemaphore {
 public:
  // Fails with an argument error when `maxCount` is 0 or `initialCount` exceeds it.
  AsyncSemaphore(std::size_t initialCount, std::size_t maxCount);
  AsyncSemaphore(const AsyncSemaphore&) = delete;
  AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

  // Completes when a permit was taken; already completed when one was free. A cancelled wait
  // takes no permit and its task is cancelled.
  Task<void> WaitAsync(CancellationToken token = {});
  // Hands the permit to the oldest waiter, or returns it to the pool. Releasing more than
  // `maxCount` permits is an invalid-operation error (a release without a wait).
  void Release();

  std::size_t CurrentCount() const;
  std::size_t WaitingCount() const;

 private:
  struct Waiter {
    TaskCompletionSource<void> source;
    CancellationTokenRegistration registration;
  };
  using WaiterList = std::list<std::shared_ptr<Waiter>>;

  void CancelWaiter(const std::shared_ptr<Waiter>& waiter, CancellationToken token);

  mutable std::mutex mutex_;
  std::size_t count_;
  std::size_t maxCount_;
  WaiterList waiters_;
};

}  // namespace Platform::Threading
