/*
 * Provides the process-wide clock and two timer queues, both ordered by due time and then by id.
 * The real one sleeps on its own thread until the first timer is due and posts the callback to the
 * thread pool; the manual one fires callbacks inside AdvanceTo, without holding its lock. In both,
 * a timer leaves the queue before its callback is handed on, so Cancel returns false from then on.
 */
#include "platform/threading/Clock.h"

#include <condition_variable>
#include <thread>

#include "platform/runtime/GlobalSlot.h"
#include "platform/threading/ThreadPool.h"

namespace Platform::Threading {

namespace {
Runtime::GlobalSlot<std::shared_ptr<IClock>> g_clock;
}  // namespace

std::shared_ptr<IClock> Clock::Current() {
  return g_clock.GetOrMake([] { return std::make_shared<SystemClock>(); });
}

void Clock::SetCurrent(std::shared_ptr<IClock> clock) { g_clock.Set(std::move(clock)); }

// Shared with the timer thread, which holds its own reference. `timers` and `dueOf` change
// together under `mutex`: `dueOf` supplies the due time needed to build a `timers` key from an id
// alone.
struct SystemClock::Impl {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::pair<Milliseconds, TimerId>, std::function<void()>> timers;
  std::map<TimerId, Milliseconds> dueOf;
  TimerId next = 0;
  bool stopping = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::thread thread;

  Milliseconds Now() const {
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start);
  }

  void Loop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (timers.empty()) {
        changed.wait(lock);
        continue;
      }
      auto first = timers.begin();
      if (first->first.first > Now()) {
        // Schedule's notify can end this wait early; going round again then picks up a timer that
        // is due sooner.
        changed.wait_until(lock, start + first->first.first);
        continue;
      }
      auto callback = std::move(first->second);
      dueOf.erase(first->first.second);
      timers.erase(first);
      ThreadPool::Default().Post(std::move(callback));
    }
  }
};

SystemClock::SystemClock() : impl_(std::make_shared<Impl>()) {
  impl_->thread = std::thread([impl = impl_] { impl->Loop(); });
}

SystemClock::~SystemClock() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->changed.notify_all();
  // A thread cannot join itself, so a destructor running on the timer thread detaches it; the
  // thread's own reference keeps Impl alive until Loop returns.
  if (impl_->thread.get_id() == std::this_thread::get_id())
    impl_->thread.detach();
  else
    impl_->thread.join();
}

Milliseconds SystemClock::Now() const { return impl_->Now(); }

std::chrono::system_clock::time_point SystemClock::UtcNow() const {
  return std::chrono::system_clock::now();
}

IClock::TimerId SystemClock::Schedule(Milliseconds due, std::function<void()> callback) {
  TimerId id;
  {
    std::lock_guard lock(impl_->mutex);
    id = ++impl_->next;
    impl_->timers.emplace(std::make_pair(due, id), std::move(callback));
    impl_->dueOf.emplace(id, due);
  }
  impl_->changed.notify_all();
  return id;
}

bool SystemClock::Cancel(TimerId id) {
  std::function<void()> dropped;  // destroyed outside the lock
  std::lock_guard lock(impl_->mutex);
  auto due = impl_->dueOf.find(id);
  if (due == impl_->dueOf.end()) return false;
  auto timer = impl_->timers.find({due->second, id});
  dropped = std::move(timer->second);
  impl_->timers.erase(timer);
  impl_->dueOf.erase(due);
  return true;
}

ManualClock::ManualClock(std::chrono::system_clock::time_point utcStart) : utcAtZero_(utcStart) {}

Milliseconds ManualClock::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::chrono::system_clock::time_point ManualClock::UtcNow() const {
  std::lock_guard lock(mutex_);
  return utcAtZero_ + now_;
}

IClock::TimerId ManualClock::Schedule(Milliseconds due, std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  TimerId id = ++next_;
  timers_.emplace(std::make_pair(due, id), std::move(callback));
  return id;
}

bool ManualClock::Cancel(TimerId id) {
  std::function<void()> dropped;
  std::lock_guard lock(mutex_);
  // The map is ordered by due time first, so finding an id takes a scan.
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second == id) {
      dropped = std::move(it->second);
      timers_.erase(it);
      return true;
    }
  }
  return false;
}

void ManualClock::Advance(Milliseconds delta) { AdvanceTo(Now() + delta); }

// Steps from timer to timer instead of jumping: with timers at 10 and 30, AdvanceTo(20) from 0
// runs the first with Now() at 10, then ends at 20. The queue is read afresh each round, so a
// timer that a callback schedules at or before `time` fires in the same call.
void ManualClock::AdvanceTo(Milliseconds time) {
  for (;;) {
    std::function<void()> callback;
    {
      std::lock_guard lock(mutex_);
      auto first = timers_.begin();
      if (first == timers_.end() || first->first.first > time) {
        if (time > now_) now_ = time;
        return;
      }
      // An overdue timer fires without moving time back.
      if (first->first.first > now_) now_ = first->first.first;
      callback = std::move(first->second);
      timers_.erase(first);
    }
    callback();
  }
}

void ManualClock::SetUtcNow(std::chrono::system_clock::time_point utc) {
  std::lock_guard lock(mutex_);
  // Shifts only the wall clock: Now() and the due times stay as they are.
  utcAtZero_ = utc - now_;
}

std::optional<Milliseconds> ManualClock::NextDue() const {
  std::lock_guard lock(mutex_);
  if (timers_.empty()) return std::nullopt;
  return timers_.begin()->first.first;
}

std::size_t ManualClock::PendingCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace Platform::Threading
