#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/threading/Task.h"

namespace Lumiva::Operation {

// Runs the bookkeeping of a queue (or of a family of queues) one item at a time, and never
// blocks: a free executor runs the caller's work at once on the caller's thread; work from the
// thread that is already running here nests and runs at once; work from any other thread is
// handed to the running thread, which runs it before it lets go. So an operation called from
// inside may call back into its queue, and no lock is held while operations run, which is what
// keeps queues, containers and callers' own locks free of deadlocks between one another.
class SerialExecutor {
 public:
  SerialExecutor() = default;
  SerialExecutor(const SerialExecutor&) = delete;
  SerialExecutor& operator=(const SerialExecutor&) = delete;

  // Runs `work` here, or hands it to the running thread. Run here, its failure reaches this
  // caller (after work handed over meanwhile has run); handed over, it goes to the
  // unobserved-failure event.
  void Execute(std::function<void()> work);

  // As Execute, for work that gives a task: the returned task follows that task. Handed over,
  // a failure of `work` itself faults the returned task instead of reaching this caller.
  Platform::Threading::Task<void> ExecuteAsync(std::function<Platform::Threading::Task<void>()> work);

  bool IsRunningOnCurrentThread() const;

 private:
  class Scope;
  // Enters on this thread (true), or queues `handOver` for the running thread (false).
  bool EnterOrHandOver(std::function<void()>& handOver, bool& outermost);
  // Runs what was handed over, then frees the executor.
  void DrainAndLeave() noexcept;

  mutable std::mutex mutex_;
  std::thread::id owner_;
  std::deque<std::function<void()>> handedOver_;
};

}  // namespace Lumiva::Operation
