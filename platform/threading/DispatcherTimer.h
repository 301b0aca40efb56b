#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Clock.h"

namespace Platform::Threading {

class Dispatcher;

// Raises Tick on its dispatcher's thread every Interval while enabled. Each interval is measured
// on the dispatcher's clock from the previous tick, or from Start. A started timer keeps itself
// alive until it is stopped. Create it with std::make_shared.
class DispatcherTimer : public Runtime::Object {
 public:
  // On the calling thread's dispatcher.
  DispatcherTimer();
  explicit DispatcherTimer(std::shared_ptr<Dispatcher> dispatcher);
  ~DispatcherTimer() override;

  Milliseconds Interval() const;
  void Interval(Milliseconds interval);
  bool IsEnabled() const;
  // Starts, or restarts the interval when already running.
  void Start();
  void Stop();

  Runtime::Event<> Tick;

 private:
  void ScheduleLocked();
  void Fire(std::uint64_t generation);

  // Weak: the clock holds a started timer, and the dispatcher holds the clock.
  std::weak_ptr<Dispatcher> dispatcher_;
  mutable std::mutex mutex_;
  Milliseconds interval_{0};
  bool enabled_ = false;
  std::uint64_t generation_ = 0;
  std::optional<IClock::TimerId> timer_;
};

}  // namespace Platform::Threading
