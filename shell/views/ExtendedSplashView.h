#pragma once

#include <memory>

#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/navigation/Page.h"

namespace LumivaPro {
class App;
}

namespace LumivaPro::Views {

// What the user sees while the start-up sequence runs, which its loaded handler starts: the shell
// model and culture, the background steps (the event database file, the stored user, the server
// settings, the recents), the upload timers and the start events, then the shell's page frame with
// the first page. A failure is logged, "Something went wrong" is shown, and the process ends with
// status 1.
class ExtendedSplashView : public Platform::UI::Page {
 public:
  static constexpr const char* Address = "ms-appx:///Views/ExtendedSplashView.xaml";
  // The settings key of the package version seen at the previous start.
  static constexpr const char* AppVersionKey = "AppVersionKey";
  static constexpr const char* FailureMessage = "Something went wrong";

  // Loads the markup; the start-up sequence runs when the page is loaded.
  static std::shared_ptr<ExtendedSplashView> Create();
  ExtendedSplashView() = default;

  // The start-up events: always the open event, then the install event when no version was seen
  // before (or an empty one), else the update event when the version changed; the version seen is
  // stored.
  static void LogAnalytics();

 private:
  static Platform::Threading::FireAndForget ExtendedSplashView_Loaded(std::shared_ptr<ExtendedSplashView> self);
  static Platform::Threading::Task<void> RunStartupSequence(std::shared_ptr<App> app);
  // On the thread pool, strictly one step after the other.
  static Platform::Threading::Task<void> InitializeInBackground();
};

}  // namespace LumivaPro::Views
