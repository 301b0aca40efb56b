#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "analytics/Common/HttpSender.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/threading/DispatcherTimer.h"
#include "platform/threading/Task.h"
#include "shell/services/ILogService.h"

namespace LumivaPro::Analytics::Managers {

// One upload manager: a dispatcher timer of its own whose every tick runs one pass (Send). A tick
// stops the timer before it first waits and starts it again when the pass has ended, so passes
// come 30 seconds after the previous one ended. Make managers with std::make_shared on the
// user-interface thread; the timer belongs to that thread's dispatcher.
class SynchronizationManagerBase : public Platform::Runtime::Object {
 public:
  static constexpr std::chrono::milliseconds Interval{30000};

  ~SynchronizationManagerBase() override;

  void StartTimer();
  void StopTimer();
  bool IsTimerRunning() const;
  // True from the start of a pass to its end.
  bool IsSending() const noexcept { return sending_; }
  // The tick under way, or the last one; invalid before the first.
  const Platform::Threading::Task<>& LastTick() const noexcept { return lastTick_; }

  // The collector's base address (the setting Analytics.CollectorUrl), without a trailing "/";
  // empty when the deployment has not set one.
  static std::string CollectorAddress();

 protected:
  SynchronizationManagerBase(std::shared_ptr<Common::HttpSender> httpSender,
                             std::shared_ptr<Services::ILogService> logService);

  // Starts the timer unless it runs already.
  void Restart();
  // One upload pass.
  virtual Platform::Threading::Task<> Send() = 0;

  const std::shared_ptr<Common::HttpSender> _httpSender;
  const std::shared_ptr<Platform::Threading::DispatcherTimer> _timer;
  const std::shared_ptr<Services::ILogService> _logService;

 private:
  static Platform::Threading::Task<> Timer_Tick(std::shared_ptr<SynchronizationManagerBase> self);

  Platform::Runtime::EventToken tickToken_{};
  bool sending_ = false;
  Platform::Threading::Task<> lastTick_;
};

}  // namespace LumivaPro::Analytics::Managers
