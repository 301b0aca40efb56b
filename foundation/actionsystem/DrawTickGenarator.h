#pragma once

#include <memory>
#include <optional>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Clock.h"
#include "platform/threading/Dispatcher.h"

namespace Lumiva::ActionSystem {

// Raises Tick about Fps times a second on a dispatcher's thread. Each step re-posts itself, at a
// lower priority when it came early and a higher one when it came late. Time is the dispatcher
// clock's monotonic time, so a change of the wall clock never stalls or races the ticks.
class DrawTickGenarator : public Platform::Runtime::Object {
 public:
  using TickEvent = Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&,
                                             const Platform::Runtime::EventArgs&>;

  explicit DrawTickGenarator(std::shared_ptr<Platform::Threading::Dispatcher> dispatcher);
  ~DrawTickGenarator() override;

  // Start and Stop are called on the dispatcher's thread; Start while running does nothing.
  void Start();
  void Stop();
  bool IsRuning() const noexcept { return tokenSource_.has_value(); }

  void OnTick();
  // Posts a step with the running loop's token; nothing when stopped.
  void Invoke(Platform::Threading::DispatcherPriority priority);

  TickEvent& Tick() noexcept { return tick_; }

  double Fps() const noexcept { return fps_; }
  // A positive, finite rate; anything else would stop the ticks or spin at high priority.
  void Fps(double value);

  const std::shared_ptr<Platform::Threading::Dispatcher>& Dispatcher() const noexcept {
    return dispatcher_;
  }

 private:
  void Post(Platform::Threading::DispatcherPriority priority,
            Platform::Threading::CancellationToken token);
  void Step(const Platform::Threading::CancellationToken& token);

  std::optional<Platform::Threading::CancellationTokenSource> tokenSource_;
  // None until the first tick: the first step always ticks.
  std::optional<Platform::Threading::Milliseconds> lastTime_;
  TickEvent tick_;
  double fps_ = 30;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher_;
};

}  // namespace Lumiva::ActionSystem
