#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Deferral.h"

namespace Platform::UI {

enum class ApplicationTheme { Light = 0, Dark = 1 };

class UnhandledExceptionEventArgs {
 public:
  explicit UnhandledExceptionEventArgs(std::exception_ptr error) : error_(std::move(error)) {}
  const std::exception_ptr& Exception() const noexcept { return error_; }
  // The error's message, or a fixed text for an error that is not a standard exception.
  std::string Message() const;
  bool Handled() const noexcept { return handled_; }
  void Handled(bool value) noexcept { handled_ = value; }

 private:
  std::exception_ptr error_;
  bool handled_ = false;
};

class SuspendingEventArgs {
 public:
  std::shared_ptr<Deferral> GetDeferral() { return deferrals_.GetDeferral(); }
  Threading::Task<void> WhenDeferralsCompleted() { return deferrals_.WhenCompleted(); }

 private:
  DeferralCollector deferrals_;
};

// The application object: one per process while it lives. It hears every error that escapes code
// the platform calls (UnhandledException; unhandled there, the error goes on as before), is told
// when the process is about to end (Suspending, once), and carries the requests that end the
// process, which the program's main loop carries out.
class Application : public Runtime::Object {
 public:
  Application();
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The living application, or null.
  static std::shared_ptr<Application> Current();

  ApplicationTheme RequestedTheme() const noexcept { return theme_; }
  void RequestedTheme(ApplicationTheme value) noexcept { theme_ = value; }

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, UnhandledExceptionEventArgs&> UnhandledException;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, SuspendingEventArgs&> Suspending;

  // Raises Suspending the first time and completes once its deferrals are completed; later calls
  // complete with the first.
  Threading::Task<void> SuspendAsync();
  bool IsSuspended() const noexcept { return suspended_; }

  // Asks the main loop to end the process with `status` (after suspending).
  void Exit(int status = 0);
  // Asks the main loop to end the process and start the program again with `arguments` once this
  // process has let go of everything a new instance needs.
  void RequestRestart(std::vector<std::string> arguments);
  bool IsExitRequested() const noexcept { return exitRequested_; }
  int ExitStatus() const noexcept { return exitStatus_; }
  const std::vector<std::string>* RestartArguments() const noexcept { return restart_ ? &restartArguments_ : nullptr; }
  // Raised when Exit or RequestRestart is called, so a main loop can wake.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> ExitRequested;

 private:
  bool OnUnhandled(std::exception_ptr error);

  ApplicationTheme theme_ = ApplicationTheme::Light;
  Runtime::EventToken unhandledToken_{};
  bool suspended_ = false;
  std::shared_ptr<Threading::TaskCompletionSource<void>> suspension_;
  bool exitRequested_ = false;
  int exitStatus_ = 0;
  bool restart_ = false;
  std::vector<std::string> restartArguments_;
};

}  // namespace Platform::UI
