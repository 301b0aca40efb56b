/*
 * Builds one pair of upload managers on first use and passes start and stop on to both. Each
 * public method goes through TheUpload, so whichever is called first does the construction, and
 * the log service must be registered with the service locator by then.
 */
#include "analytics/Managers/SynchronizationManager.h"

#include <vector>

#include "analytics/Managers/CrashSynchronizationManager.h"
#include "analytics/Managers/EventSynchronizationManager.h"
#include "platform/runtime/GlobalSlot.h"
#include "shell/ServiceLocator.h"

namespace LumivaPro::Analytics::Managers {

namespace {

struct Upload {
  Upload() {
    auto sender = std::make_shared<Common::HttpSender>();
    logService = ServiceLocator::Current()->GetService<Services::ILogService>();
    // The order is part of the contract: Start walks the array from the front, and callers of
    // SynchronizationManagers rely on the indices.
    managers = {std::make_shared<EventSynchronizationManager>(sender, logService),
                std::make_shared<CrashSynchronizationManager>(sender, logService)};
  }

  std::shared_ptr<Services::ILogService> logService;
  std::array<std::shared_ptr<SynchronizationManagerBase>, 2> managers;
};

// A slot, so that each test makes its own over its own log service.
Platform::Runtime::GlobalSlot<std::shared_ptr<const Upload>> g_upload;

// An upload is never destroyed: its timers may still be started when the process ends.
const Upload& TheUpload() {
  // The vector is allocated and not deleted, so no static destructor runs for it. Its second
  // reference keeps an upload alive, and references to it valid, even after the slot lets go of
  // it.
  static auto* kept = new std::vector<std::shared_ptr<const Upload>>();
  return *g_upload.GetOrMake([] {
    std::shared_ptr<const Upload> upload = std::make_shared<Upload>();
    kept->push_back(upload);
    return upload;
  });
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
