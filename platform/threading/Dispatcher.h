#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>

#include "platform/threading/Clock.h"
#include "platform/threading/Task.h"

namespace Platform::Threading {

enum class DispatcherPriority { Idle = -2, Low = -1, Normal = 0, High = 1 };

// The user-interface thread's queue. Work runs highest priority first, in posting order within a
// priority. The thread that creates a dispatcher owns it: the dispatcher becomes that thread's
// synchronisation context, so tasks awaited there continue there.
//
// Nothing runs by itself: the desktop host pumps the queue from its main loop, and tests pump it
// on the test thread (RunUntilIdle, RunUntil, AdvanceTime).
class Dispatcher : public std::enable_shared_from_this<Dispatcher> {
 public:
  // A dispatcher owned by the calling thread, on `clock` (the current clock when null).
  static std::shared_ptr<Dispatcher> CreateForCurrentThread(std::shared_ptr<IClock> clock = nullptr);
  // The calling thread's dispatcher, or null.
  static std::shared_ptr<Dispatcher> ForCurrentThread();
  // The dispatcher of the application's main window: the first one created unless one was set.
  static std::shared_ptr<Dispatcher> Main();
  static void SetMain(std::shared_ptr<Dispatcher> dispatcher);

  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  bool HasThreadAccess() const;
  const std::shared_ptr<IClock>& Clock() const { return clock_; }

  // Queues `work`; from any thread. Dropped once the dispatcher has shut down.
  void Post(DispatcherPriority priority, std::function<void()> work);
  // Queues `work` and completes when it has run (faulted when it failed).
  Task<void> RunAsync(DispatcherPriority priority, std::function<void()> work);
  // Queues `function` and completes with its result; a function returning a task is followed to
  // that task's outcome.
  template <class F>
  auto InvokeAsync(F function, DispatcherPriority priority = DispatcherPriority::Normal);

  // Runs the first ready item; false when the queue is empty. Only on the owning thread.
  bool RunOne();
  // The same, among items of `lowest` priority or higher: a host keeps idle work for when its own
  // events are done.
  bool RunOne(DispatcherPriority lowest);
  bool HasWork(DispatcherPriority lowest = DispatcherPriority::Idle) const;
  // Runs items until the queue is empty, including items posted meanwhile. Time does not move.
  std::size_t RunUntilIdle();
  // Runs items, waiting for work posted from other threads, until `done` holds. Fails with a
  // timeout error after `limit` of real time, so a broken test ends instead of hanging.
  void RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(60));
  template <class T>
  void RunUntil(const Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    // A task completed on another thread posts nothing here; make its completion wake the wait.
    task.OnCompleted([weak = weak_from_this()] {
      if (auto self = weak.lock()) self->Wake();
    });
    RunUntil([&task] { return task.IsCompleted(); }, limit);
  }
  // Moves a ManualClock forward by `delta`, firing each timer at its due time and running the
  // queue after each, so work happens in time order.
  void AdvanceTime(Milliseconds delta);

  // Blocks until work is posted, Wake is called or `deadline` (real time) passes; for hosts that
  // own the thread.
  void WaitForWork(std::chrono::steady_clock::time_point deadline);
  // Ends a WaitForWork without posting anything; from any thread.
  void Wake();
  // Called, from the posting thread, whenever work is posted; lets a host wake its main loop.
  void SetWakeup(std::function<void()> wakeup);
  // Drops pending work and refuses new work; detaches from the owning thread.
  void Shutdown();
  bool IsShutDown() const;

 private:
  struct Queue;
  class Context;
  explicit Dispatcher(std::shared_ptr<IClock> clock);

  std::shared_ptr<IClock> clock_;
  std::thread::id owner_;
  std::shared_ptr<Queue> queue_;
  std::shared_ptr<SynchronizationContext> context_;
};

template <class F>
auto Dispatcher::InvokeAsync(F function, DispatcherPriority priority) {
  using R = std::invoke_result_t<F&>;
  using T = typename std::conditional_t<detail::IsTask<R>::value, R, Task<R>>::ValueType;
  TaskCompletionSource<T> source;
  auto task = source.GetTask();
  auto shared = std::make_shared<F>(std::move(function));
  Post(priority, [shared, source]() mutable {
    auto inner = detail::RunOrForward(shared);
    inner.OnCompleted([inner, source]() mutable { detail::ForwardOutcome(inner, source); });
  });
  return task;
}

}  // namespace Platform::Threading
