#pragma once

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

  void Post(std::function<void()> work);
  unsigned ThreadCount() const;

  // The process-wide pool; it lives until the process ends.
  static ThreadPool& Default();
  // True on a thread of any pool.
  static bool IsPoolThread();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace Platform::Threading
