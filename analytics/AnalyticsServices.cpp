#include "analytics/AnalyticsServices.h"

#include "analytics/Services/LogService.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Analytics {

void ProvideServices() {
  ServiceRegistrations::Provide<Services::ILogService>(
      [](Platform::Runtime::IServiceProvider&) -> std::shared_ptr<Services::ILogService> {
        return std::make_shared<Services::LogService>();
      });
}

}  // namespace LumivaPro::Analytics
