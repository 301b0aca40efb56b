#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Platform::Threading {

// A fixed set of worker threads that run posted work in arrival order. Workers have no
// synchronisation context, so continuations of tasks awaited there run inline.
class ThreadPool {
 public:
  explicit ThreadPool(unsigned threadCount);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Work posted once Stop was called is dropped.
  void Post(std::function<void()> work);
  unsigned ThreadCount() const;

  // For the process's end: takes no new work from now on, waits up to `limit` for what is queued
  // and running to end, and joins the workers. False when work was still running at the limit:
  // the workers are then left to the process's end. Not from a thread of this pool.
  bool Stop(std::chrono::milliseconds limit);

  // The process-wide pool; it lives until the process ends.
  static ThreadPool& Default();
  // True on a thread of any pool.
  static bool IsPoolThread();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace Platform::Threading
