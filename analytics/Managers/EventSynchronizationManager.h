#pragma once

#include <memory>

#include "analytics/Common/IAnalyticsEnvironment.h"
#include "analytics/Managers/SynchronizationManagerBase.h"

namespace LumivaPro::Analytics::Managers {

// Sends the stored usage events, one batch (the store's newest session, at most 100 rows) per
// pass, to the collector's root path, and deletes exactly those rows once it accepted them.
class EventSynchronizationManager final : public SynchronizationManagerBase {
 public:
  // The batch headers describe `environment`; the shell model's unless given.
  EventSynchronizationManager(std::shared_ptr<Common::HttpSender> httpSender,
                              std::shared_ptr<Services::ILogService> logService,
                              std::shared_ptr<const Common::IAnalyticsEnvironment> environment = nullptr);

 protected:
  Platform::Threading::Task<> Send() override;

 private:
  std::shared_ptr<const Common::IAnalyticsEnvironment> environment_;
};

}  // namespace LumivaPro::Analytics::Managers
