/*
 * Connects the analytics code to the shell: one function registers how the log service is made,
 * the other hands over callbacks that start and stop the upload timers and log the open, install
 * and update events. Registering does none of that work; event parameters are built only when a
 * callback runs.
 */
#include "analytics/AnalyticsServices.h"

#include "analytics/Common/EventBuilder.h"
#include "analytics/Common/KeyConstants.h"
#include "analytics/Managers/SynchronizationManager.h"
#include "analytics/Services/LogService.h"
#include "shell/LogManager.h"
#include "shell/ServiceRegistrations.h"
#include "shell/StartupHooks.h"

namespace LumivaPro::Analytics {

void ProvideServices() {
  ServiceRegistrations::Provide<Services::ILogService>(
      [](Platform::Runtime::IServiceProvider&) -> std::shared_ptr<Services::ILogService> {
        return std::make_shared<Services::LogService>();
      });
}

void RegisterStartupHooks() {
  using Common::EventBuilder;
  using Common::KeyConstants;
  using LumivaPro::Managers::LogManager;
  // The callbacks are matched by position, so start, stop, open, install and update must keep this
  // order.
  StartupHooks::SetAnalytics({
      [] { Managers::SynchronizationManager::Start(); },
      [] { Managers::SynchronizationManager::Stop(); },
      [] { LogManager::LogEvent(std::string(KeyConstants::AppOpenPC), EventBuilder::Instance()->AppOpen()); },
      [] { LogManager::LogEvent(std::string(KeyConstants::AppInstallPC), EventBuilder::Instance()->AppInstall(std::nullopt)); },
      [] { LogManager::LogEvent(std::string(KeyConstants::AppUpdatePC), EventBuilder::Instance()->AppUpdate()); },
  });
}

}  // namespace LumivaPro::Analytics
