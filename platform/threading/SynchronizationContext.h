#pragma once

#include <functional>
#include <memory>

namespace Platform::Threading {

// Where an awaiting coroutine continues. A thread that runs a dispatcher has one; pool threads
// have none, so continuations there run on whichever thread completes the awaited task.
class SynchronizationContext {
 public:
  virtual ~SynchronizationContext() = default;
  virtual void Post(std::function<void()> work) = 0;

  // The calling thread's context, or null.
  static std::shared_ptr<SynchronizationContext> Current();
  static void SetCurrent(std::shared_ptr<SynchronizationContext> context);
};

}  // namespace Platform::Threading
