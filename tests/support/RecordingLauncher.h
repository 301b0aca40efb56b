#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/net/Uri.h"
#include "platform/threading/Task.h"
#include "platform/ui/window/Launcher.h"

namespace Lumiva::Testing {

// Stands in for the desktop's default handlers: every address that passes the launcher's own
// check is recorded instead of opened.
class RecordingLauncher : public Platform::UI::ILauncher {
 public:
  Platform::Threading::Task<bool> LaunchUriAsync(const Platform::Net::Uri& uri) override {
    launched.push_back(uri.ToString());
    return Platform::Threading::TaskFactory::FromResult(true);
  }
  std::vector<std::string> launched;
};

// Installs a recording launcher for as long as it lives, then puts the previous one back.
class LauncherRecording {
 public:
  LauncherRecording() : previous_(Platform::UI::Launcher::Install(recorder_)) {}
  ~LauncherRecording() { Platform::UI::Launcher::Install(previous_); }
  LauncherRecording(const LauncherRecording&) = delete;
  LauncherRecording& operator=(const LauncherRecording&) = delete;

  const std::vector<std::string>& Launched() const { return recorder_->launched; }

 private:
  std::shared_ptr<RecordingLauncher> recorder_ = std::make_shared<RecordingLauncher>();
  std::shared_ptr<Platform::UI::ILauncher> previous_;
};

}  // namespace Lumiva::Testing
