/*
 * Runs work one item at a time without making other threads wait for it: the first thread to
 * arrive becomes the owner, and the rest queue their work for it. Execute and ExecuteAsync both
 * enter through EnterOrHandOver, then leave through Scope, whose destructor drains the queue and
 * gives up ownership even when the work raised. The mutex covers the owner and the queue, not the
 * work itself.
 */
#include "foundation/operation/SerialExecutor.h"

#include "foundation/operation/OperationTasks.h"

namespace Lumiva::Operation {

using namespace Platform::Threading;

// Leaves the executor when the outermost work on this thread is done, also when it failed.
class SerialExecutor::Scope {
 public:
  Scope(SerialExecutor& executor, bool outermost) : executor_(executor), outermost_(outermost) {}
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope() {
    if (outermost_) executor_.DrainAndLeave();
  }

 private:
  SerialExecutor& executor_;
  bool outermost_;
};

bool SerialExecutor::EnterOrHandOver(std::function<void()>& handOver, bool& outermost) {
  const auto self = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  if (owner_ == self) {
    outermost = false;
    return true;
  }
  // A default-constructed id belongs to no running thread, so it marks the executor as free.
  if (owner_ == std::thread::id()) {
    owner_ = self;
    outermost = true;
    return true;
  }
  handedOver_.push_back(std::move(handOver));
  return false;
}

void SerialExecutor::DrainAndLeave() noexcept {
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard lock(mutex_);
      // The empty check and the release share one lock, so an item queued by a thread that still
      // saw an owner can't be stranded.
      if (handedOver_.empty()) {
        owner_ = std::thread::id();
        return;
      }
      next = std::move(handedOver_.front());
      handedOver_.pop_front();
    }
    try {
      next();
    } catch (...) {
      detail::ReportUnobserved(std::current_exception());
    }
  }
}

void SerialExecutor::Execute(std::function<void()> work) {
  bool outermost = false;
  // After a hand-over `work` has been moved into the queue and must not be used here.
  if (!EnterOrHandOver(work, outermost)) return;
  Scope scope(*this, outermost);
  work();
}

Task<void> SerialExecutor::ExecuteAsync(std::function<Task<void>()> work) {
  TaskCompletionSource<void> handedOverResult;
  // Captures a copy of `work`, since the original is still called below when this thread gets in.
  std::function<void()> handOver = [work, handedOverResult]() mutable {
    Task<void> inner;
    try {
      inner = work();
    } catch (const OperationCanceledException&) {
      handedOverResult.TrySetCanceled();
      return;
    } catch (...) {
      handedOverResult.TrySetException(std::current_exception());
      return;
    }
    inner.OnCompleted([inner, handedOverResult]() mutable {
      Platform::Threading::detail::ForwardOutcome(inner, handedOverResult);
    });
  };
  bool outermost = false;
  if (!EnterOrHandOver(handOver, outermost)) return handedOverResult.GetTask();
  Scope scope(*this, outermost);
  // The executor is held until `work` returns its task, not until that task completes.
  return work();
}

bool SerialExecutor::IsRunningOnCurrentThread() const {
  std::lock_guard lock(mutex_);
  return owner_ == std::this_thread::get_id();
}

}  // namespace Lumiva::Operation
