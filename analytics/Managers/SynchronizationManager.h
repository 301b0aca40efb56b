#pragma once

#include <array>
#include <memory>

#include "analytics/Managers/SynchronizationManagerBase.h"

namespace LumivaPro::Analytics::Managers {

// The process's upload: the event manager and the crash manager over one sender and the log
// service of the service locator, made by the first Start or Stop on the user-interface thread.
class SynchronizationManager final {
 public:
  SynchronizationManager() = delete;

  // Starts both managers' timers, the event manager's first.
  static void Start();
  // Stops both timers; a pass under way goes on and starts its timer again when it ends.
  static void Stop();

  // Index 0 the event manager, 1 the crash manager.
  static const std::array<std::shared_ptr<SynchronizationManagerBase>, 2>& SynchronizationManagers();
  static const std::shared_ptr<Services::ILogService>& LogService();
};

}  // namespace LumivaPro::Analytics::Managers
