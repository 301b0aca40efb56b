#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/runtime/Event.h"

namespace Platform::Threading {
class Dispatcher;
}
namespace Platform::UI {
class Application;
}
namespace Platform::Host {
class MainLoop;
}

namespace LumivaPro {

// The process's main loop on the calling thread's dispatcher. It pumps work until the application
// asks to exit or the session ends (SIGTERM or SIGHUP, read from a signalfd on this loop, never
// handled inside a signal handler); then it suspends the application and ends once Suspending's
// deferrals are completed, or `suspendLimit` later.
//
// BlockEndSignals must run before any other thread starts, so that no thread takes the signals.
class ProcessLoop {
 public:
  static void BlockEndSignals();

  ProcessLoop(std::shared_ptr<Platform::UI::Application> application,
              std::shared_ptr<Platform::Threading::Dispatcher> dispatcher,
              std::chrono::milliseconds suspendLimit = std::chrono::seconds(5));
  // The same on the desktop's event loop, which runs the dispatcher and brings the end signals.
  ProcessLoop(std::shared_ptr<Platform::UI::Application> application,
              std::shared_ptr<Platform::Threading::Dispatcher> dispatcher, Platform::Host::MainLoop& desktop,
              std::chrono::milliseconds suspendLimit = std::chrono::seconds(5));
  ~ProcessLoop();
  ProcessLoop(const ProcessLoop&) = delete;
  ProcessLoop& operator=(const ProcessLoop&) = delete;

  // The exit status.
  int Run();

 private:
  void Wait(std::chrono::steady_clock::time_point deadline);
  bool SessionEnded() const;
  // Pumps work until `done` holds or `deadline` passes.
  void RunUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline);

  std::shared_ptr<Platform::UI::Application> application_;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher_;
  std::chrono::milliseconds suspendLimit_;
  Platform::Host::MainLoop* desktop_ = nullptr;
  int signals_ = -1;
  int wake_ = -1;
  Platform::Runtime::EventToken exitToken_{};
  bool ended_ = false;
};

}  // namespace LumivaPro
