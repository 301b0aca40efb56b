#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Platform::Threading {

using Milliseconds = std::chrono::milliseconds;

// The time source under every timer, delay and timed cancellation. Tests install a ManualClock
// so that nothing depends on real time.
class IClock {
 public:
  using TimerId = std::uint64_t;

  virtual ~IClock() = default;
  // Monotonic time since the clock started.
  virtual Milliseconds Now() const = 0;
  // Wall-clock time.
  virtual std::chrono::system_clock::time_point UtcNow() const = 0;
  // Calls `callback` once, at or after `due` (a value of Now()). Where it runs is the clock's choice:
  // the system clock uses the thread pool, the manual clock the thread that advances it.
  virtual TimerId Schedule(Milliseconds due, std::function<void()> callback) = 0;
  // False when the timer already fired or was cancelled.
  virtual bool Cancel(TimerId id) = 0;
};

class Clock {
 public:
  // The process-wide clock; a SystemClock unless one was installed.
  static std::shared_ptr<IClock> Current();
  static void SetCurrent(std::shared_ptr<IClock> clock);
};

// Real time: a timer thread that hands due callbacks to the thread pool.
class SystemClock final : public IClock {
 public:
  SystemClock();
  ~SystemClock() override;
  Milliseconds Now() const override;
  std::chrono::system_clock::time_point UtcNow() const override;
  TimerId Schedule(Milliseconds due, std::function<void()> callback) override;
  bool Cancel(TimerId id) override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// Time that moves only when told to. Callbacks fire on the advancing thread, in due order
// (in scheduling order for equal due times).
class ManualClock final : public IClock {
 public:
  explicit ManualClock(std::chrono::system_clock::time_point utcStart =
                           std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)));
  Milliseconds Now() const override;
  std::chrono::system_clock::time_point UtcNow() const override;
  TimerId Schedule(Milliseconds due, std::function<void()> callback) override;
  bool Cancel(TimerId id) override;

  void Advance(Milliseconds delta);
  void AdvanceTo(Milliseconds time);
  void SetUtcNow(std::chrono::system_clock::time_point utc);
  std::optional<Milliseconds> NextDue() const;
  std::size_t PendingCount() const;

 private:
  mutable std::mutex mutex_;
  Milliseconds now_{0};
  std::chrono::system_clock::time_point utcAtZero_;
  TimerId next_ = 0;
  // Ordered by (due, id): equal due times fire in scheduling order.
  std::map<std::pair<Milliseconds, TimerId>, std::function<void()>> timers_;
};

}  // namespace Platform::Threading
