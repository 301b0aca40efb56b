/*
 * Runs a body over a range by letting the caller and a set of waiting workers claim slices from
 * one atomic counter. Run publishes a job under mutex_ and raises generation_, which wakes the
 * workers; each drains slices and then signs off through active_, and the last one releases the
 * caller. submit_ is held for a whole pooled job or resize, so the two never overlap. The static
 * functions forward to one pool, built on first use.
 */
#include "platform/graphics/RenderThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Graphics {
namespace {

// hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1.
unsigned DefaultCount() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

// True while this thread runs a body. Run then goes serial, because a nested call that locked
// submit_ would wait for the very job it is part of.
thread_local bool insideBody = false;

class Pool {
 public:
  explicit Pool(unsigned count) { Resize(count); }
  ~Pool() { Resize(1); }

  unsigned Count() const { return count_.load(); }

  void Resize(unsigned count) {
    std::lock_guard submit(submit_);
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    stopping_ = false;
    count_ = count;
    // A new worker starts from the current job count: taking an earlier job as new would make it
    // drain nothing and count itself out of the next job twice.
    for (unsigned i = 1; i < count; ++i) workers_.emplace_back([this, seen = generation_] { Work(seen); });
  }

  void Run(std::int32_t begin, std::int32_t end, std::int32_t grain,
           const std::function<void(std::int32_t, std::int32_t)>& body) {
    if (end <= begin) return;
    const std::int64_t items = std::int64_t{end} - begin;
    // Several slices per thread even out rows of uneven cost.
    const std::int64_t wanted = std::int64_t{count_.load()} * 4;
    // Rounded up: 1000 items on 8 threads want 32 slices, so (1000 + 31) / 32 gives 32 items each
    // unless grain is larger.
    const std::int64_t slice = std::max<std::int64_t>({1, grain, (items + wanted - 1) / wanted});
    if (count_.load() == 1 || insideBody || items <= slice) {
      RunSerially(begin, end, body);
      return;
    }
    std::lock_guard submit(submit_);
    {
      std::lock_guard lock(mutex_);
      job_ = Job{&body, begin, end, slice};
      next_ = begin;
      error_ = nullptr;
      // Each worker signs off once per job, even one that wakes too late to get a slice.
      active_ = static_cast<unsigned>(workers_.size());
      ++generation_;
    }
    wake_.notify_all();
    Drain();
    std::unique_lock lock(mutex_);
    // Waits for the workers, not just for the slices: job_ points at the caller's body and is
    // cleared next, so no worker may still be reading either.
    done_.wait(lock, [this] { return active_ == 0; });
    job_ = {};
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

 private:
  struct Job {
    const std::function<void(std::int32_t, std::int32_t)>* body = nullptr;
    std::int32_t begin = 0;
    std::int32_t end = 0;
    std::int64_t slice = 1;
  };

  static void RunSerially(std::int32_t begin, std::int32_t end,
                          const std::function<void(std::int32_t, std::int32_t)>& body) {
    const bool outer = !insideBody;
    insideBody = true;
    try {
      body(begin, end);
    } catch (...) {
      if (outer) insideBody = false;
      throw;
    }
    if (outer) insideBody = false;
  }

  // Takes slices until none are left.
  void Drain() {
    insideBody = true;
    for (;;) {
      const std::int64_t from = next_.fetch_add(job_.slice);
      if (from >= job_.end) break;
      const std::int64_t to = std::min<std::int64_t>(from + job_.slice, job_.end);
      try {
        (*job_.body)(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
      } catch (...) {
        std::lock_guard lock(mutex_);
        // Later exceptions are dropped, and the remaining slices still run.
        if (!error_) error_ = std::current_exception();
      }
    }
    insideBody = false;
  }

  void Work(std::uint64_t seen) {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
      }
      Drain();
      std::lock_guard lock(mutex_);
      if (--active_ == 0) done_.notify_one();
    }
  }

  std::mutex submit_;  // one kernel at a time
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
  std::atomic<unsigned> count_{1};
  bool stopping_ = false;
  std::uint64_t generation_ = 0;
  unsigned active_ = 0;
  Job job_;
  // 64 bits wide, since every thread adds one more slice after the end is reached, which could
  // overflow a 32-bit position near the top of the range.
  std::atomic<std::int64_t> next_{0};
  std::exception_ptr error_;
};

Pool& ThePool() {
  static Pool pool(DefaultCount());
  return pool;
}

}  // namespace

unsigned RenderThreads::Count() { return ThePool().Count(); }

void RenderThreads::Count(unsigned threads) { ThePool().Resize(threads == 0 ? DefaultCount() : threads); }

void RenderThreads::For(std::int32_t begin, std::int32_t end, std::int32_t grain,
                        const std::function<void(std::int32_t, std::int32_t)>& body) {
  ThePool().Run(begin, end, grain, body);
}

}  // namespace Platform::Graphics
