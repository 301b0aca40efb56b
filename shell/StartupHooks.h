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

  StartupHooks() = delete;

  static void SetAccount(Account hooks);
  static Platform::Threading::Task<void> ReadUser();
  static bool IsSignedIn();
};

}  // namespace LumivaPro
