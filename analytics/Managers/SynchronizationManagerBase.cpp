#include "analytics/Managers/SynchronizationManagerBase.h"

#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"

namespace LumivaPro::Analytics::Managers {

using Platform::Threading::DispatcherTimer;
using Platform::Threading::Task;

SynchronizationManagerBase::SynchronizationManagerBase(std::shared_ptr<Common::HttpSender> httpSender,
                                                       std::shared_ptr<Services::ILogService> logService)
    : _httpSender(std::move(httpSender)),
      _timer(std::make_shared<DispatcherTimer>()),
      _logService(std::move(logService)) {
  _timer->Interval(Interval);
  // A started timer outlives its manager only until the destructor stops it, and ticks come on
  // this thread, so the manager is alive whenever the handler runs.
  tickToken_ = _timer->Tick.add([this] {
    lastTick_ = Timer_Tick(std::static_pointer_cast<SynchronizationManagerBase>(shared_from_this()));
  });
}

SynchronizationManagerBase::~SynchronizationManagerBase() {
  _timer->Tick.remove(tickToken_);
  _timer->Stop();
}

void SynchronizationManagerBase::StartTimer() { _timer->Start(); }

void SynchronizationManagerBase::StopTimer() { _timer->Stop(); }

bool SynchronizationManagerBase::IsTimerRunning() const { return _timer->IsEnabled(); }

void SynchronizationManagerBase::Restart() {
  if (!_timer->IsEnabled()) _timer->Start();
}

std::string SynchronizationManagerBase::CollectorAddress() {
  auto address = Platform::Storage::AppConfig::Current()->GetString(Platform::Storage::ConfigKeys::AnalyticsCollectorUrl);
  while (address.ends_with('/')) address.pop_back();
  return address;
}

Task<> SynchronizationManagerBase::Timer_Tick(std::shared_ptr<SynchronizationManagerBase> self) {
  std::exception_ptr failure;
  try {
    self->StopTimer();
    // Start() during a pass runs the timer again; its tick must not begin a second pass beside
    // the first, whose end starts the timer anyway.
    if (self->sending_) co_return;
    self->sending_ = true;
    try {
      co_await self->Send();
    } catch (...) {
      self->sending_ = false;
      throw;
    }
    self->sending_ = false;
    self->StartTimer();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await self->_logService->WriteAsync(failure);
    self->Restart();
  }
}

}  // namespace LumivaPro::Analytics::Managers
