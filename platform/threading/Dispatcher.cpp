/*
 * Queues work from any thread in one deque per priority and runs it on the owning thread when that
 * thread pumps. Post puts an item in the shared Queue and wakes a waiting pump; RunOne takes the
 * oldest item of the highest priority, and RunUntilIdle, RunUntil and AdvanceTime are loops around
 * it. The queue's mutex is never held while work or the wakeup function runs. Shutdown empties the
 * queue for good and gives up the thread's slot.
 */
#include "platform/threading/Dispatcher.h"
#include "platform/threading/UnhandledErrors.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace Platform::Threading {

namespace {
// A dispatcher held by a static is destroyed after the main thread's thread-local objects: once
// the slot is gone the thread has no dispatcher, and nothing touches the slot again.
thread_local bool t_slotGone = false;
// Its destructor sets the flag at thread exit. The flag is a plain bool with no destructor of its
// own, so it can still be read afterwards.
struct CurrentSlot {
  std::weak_ptr<Dispatcher> dispatcher;
  ~CurrentSlot() { t_slotGone = true; }
};
thread_local CurrentSlot t_dispatcher;
std::mutex g_mainMutex;
std::weak_ptr<Dispatcher> g_main;

constexpr std::size_t kPriorities = 4;
// Maps High to 0, Normal to 1, Low to 2 and Idle to 3, the index into `items`; a new priority
// needs kPriorities raised as well.
std::size_t Slot(DispatcherPriority priority) {
  // High first.
  return static_cast<std::size_t>(static_cast<int>(DispatcherPriority::High) -
                                  static_cast<int>(priority));
}
}  // namespace

struct Dispatcher::Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::array<std::deque<std::function<void()>>, kPriorities> items;
  std::function<void()> wakeup;
  bool shutDown = false;
  bool woken = false;

  void Post(DispatcherPriority priority, std::function<void()> work) {
    std::function<void()> wake;
    {
      std::lock_guard lock(mutex);
      if (shutDown) return;
      items[Slot(priority)].push_back(std::move(work));
      // Copied under the lock and called after it, so the host's function may post again or call
      // SetWakeup without deadlock.
      wake = wakeup;
    }
    posted.notify_all();
    if (wake) wake();
  }

  std::function<void()> Take(DispatcherPriority lowest = DispatcherPriority::Idle) {
    std::lock_guard lock(mutex);
    // `lowest` bounds the scan: Normal looks at slots 0 and 1 and leaves Low and Idle work queued.
    for (std::size_t at = 0; at <= Slot(lowest); ++at) {
      auto& slot = items[at];
      if (!slot.empty()) {
        auto work = std::move(slot.front());
        slot.pop_front();
        return work;
      }
    }
    return {};
  }

  bool Empty(DispatcherPriority lowest = DispatcherPriority::Idle) {
    std::lock_guard lock(mutex);
    for (std::size_t at = 0; at <= Slot(lowest); ++at)
      if (!items[at].empty()) return false;
    return true;
  }
};

// Holds the queue weakly, so a continuation posted after the dispatcher is gone is dropped.
class Dispatcher::Context final : public SynchronizationContext {
 public:
  explicit Context(std::weak_ptr<Queue> queue) : queue_(std::move(queue)) {}
  void Post(std::function<void()> work) override {
    if (auto queue = queue_.lock()) queue->Post(DispatcherPriority::Normal, std::move(work));
  }

 private:
  std::weak_ptr<Queue> queue_;
};

Dispatcher::Dispatcher(std::shared_ptr<IClock> clock)
    : clock_(clock ? std::move(clock) : Clock::Current()),
      owner_(std::this_thread::get_id()),
      queue_(std::make_shared<Queue>()),
      context_(std::make_shared<Context>(queue_)) {}

std::shared_ptr<Dispatcher> Dispatcher::CreateForCurrentThread(std::shared_ptr<IClock> clock) {
  auto dispatcher = std::shared_ptr<Dispatcher>(new Dispatcher(std::move(clock)));
  if (!t_slotGone) t_dispatcher.dispatcher = dispatcher;
  SynchronizationContext::SetCurrent(dispatcher->context_);
  std::lock_guard lock(g_mainMutex);
  // The main dispatcher is held weakly: once it is gone, the next one created takes its place.
  if (g_main.expired()) g_main = dispatcher;
  return dispatcher;
}

std::shared_ptr<Dispatcher> Dispatcher::ForCurrentThread() {
  return t_slotGone ? nullptr : t_dispatcher.dispatcher.lock();
}

std::shared_ptr<Dispatcher> Dispatcher::Main() {
  std::lock_guard lock(g_mainMutex);
  return g_main.lock();
}

void Dispatcher::SetMain(std::shared_ptr<Dispatcher> dispatcher) {
  std::lock_guard lock(g_mainMutex);
  g_main = dispatcher;
}

Dispatcher::~Dispatcher() { Shutdown(); }

bool Dispatcher::HasThreadAccess() const { return std::this_thread::get_id() == owner_; }

void Dispatcher::Post(DispatcherPriority priority, std::function<void()> work) {
  queue_->Post(priority, std::move(work));
}

Task<void> Dispatcher::RunAsync(DispatcherPriority priority, std::function<void()> work) {
  TaskCompletionSource<void> source;
  auto task = source.GetTask();
  Post(priority, [work = std::move(work), source]() mutable { detail::CompleteFrom(source, work); });
  return task;
}

bool Dispatcher::RunOne() { return RunOne(DispatcherPriority::Idle); }

bool Dispatcher::RunOne(DispatcherPriority lowest) {
  if (!HasThreadAccess())
    throw Runtime::InvalidOperationException("The dispatcher can only be pumped by its own thread.");
  auto work = queue_->Take(lowest);
  if (!work) return false;
  UnhandledErrors::Guard(work);
  return true;
}

bool Dispatcher::HasWork(DispatcherPriority lowest) const { return !queue_->Empty(lowest); }

std::size_t Dispatcher::RunUntilIdle() {
  std::size_t count = 0;
  while (RunOne()) ++count;
  return count;
}

void Dispatcher::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // `done` is checked before each item, so work still queued when it turns true is left there.
    while (!done() && RunOne()) {
    }
    if (done()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) throw Runtime::TimeoutException("The awaited work did not complete in time.");
    // `done` may turn true on another thread without posting anything here: look again soon.
    WaitForWork(std::min(deadline, now + std::chrono::milliseconds(5)));
  }
}

void Dispatcher::AdvanceTime(Milliseconds delta) {
  auto manual = std::dynamic_pointer_cast<ManualClock>(clock_);
  if (!manual) throw Runtime::InvalidOperationException("Only a manual clock can be advanced.");
  // Work already queued runs first, so the timers it sets count from the old time.
  RunUntilIdle();
  const auto target = manual->Now() + delta;
  // From 0 with a delta of 100 and timers at 30 and 60, time stops at 30, 60 and 100. NextDue is
  // asked again each round, so a timer that the work at 30 sets for 50 fires at 50, before the one
  // at 60.
  for (;;) {
    auto next = manual->NextDue();
    if (!next || *next > target) break;
    manual->AdvanceTo(*next);
    RunUntilIdle();
  }
  manual->AdvanceTo(target);
  RunUntilIdle();
}

void Dispatcher::WaitForWork(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(queue_->mutex);
  queue_->posted.wait_until(lock, deadline, [&] {
    // The exchange consumes the flag, so a Wake that came before the wait began still ends it, but
    // does not end the next one too.
    if (queue_->shutDown || std::exchange(queue_->woken, false)) return true;
    for (auto& slot : queue_->items)
      if (!slot.empty()) return true;
    return false;
  });
}

void Dispatcher::Wake() {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->woken = true;
  }
  queue_->posted.notify_all();
}

void Dispatcher::SetWakeup(std::function<void()> wakeup) {
  std::lock_guard lock(queue_->mutex);
  queue_->wakeup = std::move(wakeup);
}

void Dispatcher::Shutdown() {
  // Declared outside the locked block so that dropped work is destroyed after unlocking; its
  // destructors may call back into the dispatcher.
  std::array<std::deque<std::function<void()>>, kPriorities> dropped;
  {
    std::lock_guard lock(queue_->mutex);
    if (queue_->shutDown) return;
    queue_->shutDown = true;
    dropped.swap(queue_->items);
    queue_->wakeup = nullptr;
  }
  queue_->posted.notify_all();
  if (HasThreadAccess() && !t_slotGone) {
    if (SynchronizationContext::Current() == context_) SynchronizationContext::SetCurrent(nullptr);
    auto current = t_dispatcher.dispatcher.lock();
    // In the destructor the weak pointer has already expired and lock() gives null. A newer
    // dispatcher that has taken the slot is left alone.
    if (!current || current.get() == this) t_dispatcher.dispatcher.reset();
  }
}

bool Dispatcher::IsShutDown() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->shutDown;
}

}  // namespace Platform::Threading
