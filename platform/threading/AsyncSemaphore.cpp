/*
 * Counts permits under one mutex and queues a waiter only when none is free. Release adds to the
 * count only when nobody waits, so free permits and waiters never exist together and a newcomer
 * cannot overtake the queue. Taking a waiter off the list, by Release or by cancellation, decides
 * who completes its task.
 */
#include "platform/threading/AsyncSemaphore.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"

namespace Platform::Threading {

AsyncSemaphore::AsyncSemaphore(std::size_t initialCount, std::size_t maxCount)
    : count_(initialCount), maxCount_(maxCount) {
  if (maxCount == 0) throw Runtime::ArgumentOutOfRangeException("maxCount");
  if (initialCount > maxCount) throw Runtime::ArgumentOutOfRangeException("initialCount");
}

Task<void> AsyncSemaphore::WaitAsync(CancellationToken token) {
  // A cancelled token wins even when a permit is free, so no permit is used up.
  if (token.IsCancellationRequested()) return Task<>::FromCanceled<void>();
  auto waiter = std::make_shared<Waiter>();
  {
    std::lock_guard lock(mutex_);
    if (count_ > 0) {
      --count_;
      return Task<>::CompletedTask();
    }
    waiters_.push_back(waiter);
  }
  auto task = waiter->source.GetTask();
  if (token.CanBeCanceled()) {
    // Registered outside the lock: a token cancelled meanwhile runs the callback right here.
    std::weak_ptr<Waiter> weak = waiter;
    // The weak reference keeps a long-lived token from holding on to a finished waiter.
    auto registration = token.Register([this, weak, token] {
      if (auto alive = weak.lock()) CancelWaiter(alive, token);
    });
    std::lock_guard lock(mutex_);
    waiter->registration = std::move(registration);
  }
  return task;
}

void AsyncSemaphore::CancelWaiter(const std::shared_ptr<Waiter>& waiter, CancellationToken token) {
  {
    std::lock_guard lock(mutex_);
    auto found = std::find(waiters_.begin(), waiters_.end(), waiter);
    // Already handed a permit by Release: the wait stands.
    if (found == waiters_.end()) return;
    waiters_.erase(found);
  }
  // Completed after unlocking, since a continuation may call back into the semaphore.
  waiter->source.TrySetCanceled(token);
}

void AsyncSemaphore::Release() {
  std::shared_ptr<Waiter> next;
  {
    std::lock_guard lock(mutex_);
    if (waiters_.empty()) {
      if (count_ >= maxCount_) throw Runtime::InvalidOperationException("The semaphore was released too often.");
      ++count_;
      return;
    }
    // The permit passes straight to this waiter: the count stays at 0 and CurrentCount never shows
    // it as free.
    next = std::move(waiters_.front());
    waiters_.pop_front();
  }
  // Completed outside the lock: the waiter's continuation may run inline and wait again.
  next->registration.Dispose();
  next->source.TrySetResult();
}

std::size_t AsyncSemaphore::CurrentCount() const {
  std::lock_guard lock(mutex_);
  return count_;
}

std::size_t AsyncSemaphore::WaitingCount() const {
  std::lock_guard lock(mutex_);
  return waiters_.size();
}

}  // namespace Platform::Threading
