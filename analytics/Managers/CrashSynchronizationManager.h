#pragma once

#include <memory>

#include "analytics/Managers/SynchronizationManagerBase.h"

namespace LumivaPro::Analytics::Managers {

// Sends the stored crash reports one request each, in turn, to the collector's "/crash", and
// deletes each one it accepted. A refused report stays and the pass goes on with the next; when
// the collector cannot be reached at all, the pass ends there. Only the first failure of a pass
// is logged, so an unreachable collector adds one crash report per pass, not one per report.
class CrashSynchronizationManager final : public SynchronizationManagerBase {
 public:
  CrashSynchronizationManager(std::shared_ptr<Common::HttpSender> httpSender,
                              std::shared_ptr<Services::ILogService> logService);

 protected:
  Platform::Threading::Task<> Send() override;
};

}  // namespace LumivaPro::Analytics::Managers
