#pragma once

#include <functional>

#include "platform/runtime/Type.h"
#include "platform/threading/Task.h"

namespace LumivaPro {

// What the start-up sequence asks of subsystems above the shell, registered by those subsystems'
// registration functions. A hook nobody registered does nothing: nobody is signed in, no recents,
// no upload, no events, no first page.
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

  struct Analytics {
    // Start and stop the upload timers; user-interface thread.
    std::function<void()> Start;
    std::function<void()> Stop;
    // Each logs its event without waiting.
    std::function<void()> LogAppOpen;
    std::function<void()> LogAppInstall;
    std::function<void()> LogAppUpdate;
  };

  struct Pages {
    // The page shown to a signed-in user, which opens App::ExternalFile when it loads.
    Platform::Runtime::Type Landing;
    // The page shown when nobody is signed in.
    Platform::Runtime::Type Login;
  };

  StartupHooks() = delete;

  static void SetAccount(Account hooks);
  static Platform::Threading::Task<void> ReadUser();
  static bool IsSignedIn();

  static void SetManagers(Managers hooks);
  // The managers' steps of the start-up, one after the other: the settings, then the recents.
  static Platform::Threading::Task<void> StartManagers();

  static void SetAnalytics(Analytics hooks);
  // Calls the registered analytics hooks: every member is set, and one nobody registered does
  // nothing.
  static const Analytics& AnalyticsHooks();

  static void SetPages(Pages pages);
  static Pages PageTypes();
};

}  // namespace LumivaPro
