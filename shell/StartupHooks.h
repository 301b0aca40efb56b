#pragma once

#include <functional>

#include "platform/threading/Task.h"

namespace LumivaPro {

// What the start-up sequence asks of subsystems above the shell, registered by those subsystems'
// registration functions. A hook nobody registered does nothing: nobody is signed in.
class StartupHooks final {
 public:
  struct Account {
    // Restores the signed-in user from the local folder.
    std::function<Platform::Threading::Task<void>()> ReadUser;
    // Read once the user is restored, to choose the first page.
    std::function<bool()> IsSignedIn;
  };

  struct Managers {
    // Fetches the server-side application settings.
    std::function<Platform::Threading::Task<void>()> RequestAppSettings;
    // Opens the recents.
    std::function<Platform::Threading::Task<void>()> InitRecents;
  };

  StartupHooks() = delete;

  static void SetAccount(Account hooks);
  static Platform::Threading::Task<void> ReadUser();
  static bool IsSignedIn();

  static void SetManagers(Managers hooks);
  // The managers' steps of the start-up, one after the other: the settings, then the recents.
  static Platform::Threading::Task<void> StartManagers();
};

}  // namespace LumivaPro
