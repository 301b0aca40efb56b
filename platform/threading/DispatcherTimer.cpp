/*
 * Turns one-shot clock callbacks into a repeating tick: the clock callback only posts to the
 * dispatcher, and the posted Fire schedules the next shot and then raises Tick. The changing state
 * sits behind mutex_, and generation_ tells a live shot from one that Start or Stop has outdated.
 */
#include "platform/threading/DispatcherTimer.h"

#include "platform/threading/Dispatcher.h"

namespace Platform::Threading {

DispatcherTimer::DispatcherTimer() : DispatcherTimer(Dispatcher::ForCurrentThread()) {}

DispatcherTimer::DispatcherTimer(std::shared_ptr<Dispatcher> dispatcher)
    : dispatcher_(dispatcher) {
  if (!dispatcher) throw Runtime::InvalidOperationException("A timer needs a dispatcher.");
}

DispatcherTimer::~DispatcherTimer() = default;

Milliseconds DispatcherTimer::Interval() const {
  std::lock_guard lock(mutex_);
  return interval_;
}

void DispatcherTimer::Interval(Milliseconds interval) {
  if (interval.count() < 0) throw Runtime::ArgumentOutOfRangeException("value");
  std::lock_guard lock(mutex_);
  // A shot already scheduled keeps its due time; the new value counts from the next Start or Fire.
  interval_ = interval;
}

bool DispatcherTimer::IsEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void DispatcherTimer::Start() {
  std::lock_guard lock(mutex_);
  enabled_ = true;
  ++generation_;
  ScheduleLocked();
}

void DispatcherTimer::Stop() {
  std::optional<IClock::TimerId> timer;
  {
    std::lock_guard lock(mutex_);
    enabled_ = false;
    ++generation_;
    timer.swap(timer_);
  }
  // The pending callback holds the last reference to a timer nobody else keeps.
  auto keepAlive = std::static_pointer_cast<DispatcherTimer>(shared_from_this());
  auto dispatcher = dispatcher_.lock();
  if (timer && dispatcher) dispatcher->Clock()->Cancel(*timer);
}

void DispatcherTimer::ScheduleLocked() {
  auto dispatcher = dispatcher_.lock();
  if (!dispatcher) return;
  auto clock = dispatcher->Clock();
  if (timer_) clock->Cancel(*timer_);
  auto self = std::static_pointer_cast<DispatcherTimer>(shared_from_this());
  auto generation = generation_;
  timer_ = clock->Schedule(clock->Now() + interval_, [self, generation] {
    if (auto target = self->dispatcher_.lock())
      target->Post(DispatcherPriority::Normal, [self, generation] { self->Fire(generation); });
  });
}

void DispatcherTimer::Fire(std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    // A shot posted at generation 4 is dropped once Stop or Start has made it 5.
    if (!enabled_ || generation != generation_) return;
    timer_.reset();
    ScheduleLocked();
  }
  // Raised with the lock released, so a handler may call Stop, Start or Interval, which take the
  // same mutex.
  Tick();
}

}  // namespace Platform::Threading
