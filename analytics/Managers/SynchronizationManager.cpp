#include "analytics/Managers/SynchronizationManager.h"

#include "analytics/Managers/CrashSynchronizationManager.h"
#include "analytics/Managers/EventSynchronizationManager.h"
#include "shell/ServiceLocator.h"

namespace LumivaPro::Analytics::Managers {

namespace {

struct Upload {
  Upload() {
    auto sender = std::make_shared<Common::HttpSender>();
    logService = ServiceLocator::Current()->GetService<Services::ILogService>();
    managers = {std::make_shared<EventSynchronizationManager>(sender, logService),
                std::make_shared<CrashSynchronizationManager>(sender, logService)};
  }

  std::shared_ptr<Services::ILogService> logService;
  std::array<std::shared_ptr<SynchronizationManagerBase>, 2> managers;
};

// Never destroyed: its timers may still be started when the process ends.
const Upload& TheUpload() {
  static const Upload* upload = new Upload();
  return *upload;
}

}  // namespace

void SynchronizationManager::Start() {
  for (const auto& manager : TheUpload().managers) manager->StartTimer();
}

void SynchronizationManager::Stop() {
  for (const auto& manager : TheUpload().managers) manager->StopTimer();
}

const std::array<std::shared_ptr<SynchronizationManagerBase>, 2>& SynchronizationManager::SynchronizationManagers() {
  return TheUpload().managers;
}

const std::shared_ptr<Services::ILogService>& SynchronizationManager::LogService() { return TheUpload().logService; }

}  // namespace LumivaPro::Analytics::Managers
