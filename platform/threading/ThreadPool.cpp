#include "platform/threading/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Threading {

namespace {
thread_local bool t_isPoolThread = false;
}

struct ThreadPool::Impl {
  std::mutex mutex;
  std::condition_variable available;
  std::condition_variable ended;  // a worker left
  std::deque<std::function<void()>> queue;
  bool stopping = false;
  bool refusing = false;  // Stop was called: nothing new is taken
  unsigned working = 0;  // workers not yet left
  std::vector<std::thread> threads;

  void Work() {
    t_isPoolThread = true;
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex);
        available.wait(lock, [&] { return stopping || !queue.empty(); });
        if (stopping && queue.empty()) {
          --working;
          ended.notify_all();
          return;
        }
        work = std::move(queue.front());
        queue.pop_front();
      }
      try {
        work();
      } catch (...) {
        // Work items report their own failures through the tasks they complete.
      }
    }
  }
};

ThreadPool::ThreadPool(unsigned threadCount) : impl_(std::make_shared<Impl>()) {
  threadCount = std::max(1u, threadCount);
  impl_->working = threadCount;
  for (unsigned i = 0; i < threadCount; ++i)
    impl_->threads.emplace_back([impl = impl_] { impl->Work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->available.notify_all();
  for (auto& thread : impl_->threads) {
    if (!thread.joinable()) continue;
    if (thread.get_id() == std::this_thread::get_id())
      thread.detach();
    else
      thread.join();
  }
}

void ThreadPool::Post(std::function<void()> work) {
  {
    std::lock_guard lock(impl_->mutex);
    // The process is ending: it is dropped, and destroyed outside the lock.
    if (impl_->refusing) return;
    impl_->queue.push_back(std::move(work));
  }
  impl_->available.notify_one();
}

bool ThreadPool::Stop(std::chrono::milliseconds limit) {
  if (IsPoolThread()) return false;
  std::unique_lock lock(impl_->mutex);
  impl_->refusing = true;
  impl_->stopping = true;
  impl_->available.notify_all();
  if (!impl_->ended.wait_for(lock, limit, [&] { return impl_->working == 0; })) return false;
  lock.unlock();
  for (auto& thread : impl_->threads)
    if (thread.joinable()) thread.join();
  return true;
}

unsigned ThreadPool::ThreadCount() const { return static_cast<unsigned>(impl_->threads.size()); }

ThreadPool& ThreadPool::Default() {
  // Never destroyed: work may still be posted while static objects are torn down at exit.
  static ThreadPool* pool = new ThreadPool(std::max(4u, std::thread::hardware_concurrency()));
  return *pool;
}

bool ThreadPool::IsPoolThread() { return t_isPoolThread; }

}  // namespace Platform::Threading
