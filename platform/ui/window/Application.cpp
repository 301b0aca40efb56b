/*
 * Routes errors that escape platform callbacks to the application's handlers, and turns suspend,
 * exit and restart calls into state and events. The constructor makes the object current and
 * subscribes to the process-wide unhandled errors; the destructor undoes both. Suspension runs
 * through one completion source that later calls share, while exit requests are only recorded and
 * announced here.
 */
#include "platform/ui/window/Application.h"

#include <mutex>

#include "platform/threading/UnhandledErrors.h"

namespace Platform::UI {

namespace {
std::mutex g_mutex;
Application* g_current = nullptr;
}  // namespace

std::string UnhandledExceptionEventArgs::Message() const {
  try {
    if (error_) std::rethrow_exception(error_);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "An unknown error occurred.";
}

Application::Application() {
  {
    std::lock_guard lock(g_mutex);
    g_current = this;
  }
  unhandledToken_ = Threading::UnhandledErrors::Raised().add([this](Threading::UnhandledErrorEventArgs& args) {
    if (!args.Handled && OnUnhandled(args.Exception)) args.Handled = true;
  });
}

Application::~Application() {
  Threading::UnhandledErrors::Raised().remove(unhandledToken_);
  std::lock_guard lock(g_mutex);
  // A newer application may have taken the slot since, and the end of an older one must not clear
  // it.
  if (g_current == this) g_current = nullptr;
}

std::shared_ptr<Application> Application::Current() {
  std::lock_guard lock(g_mutex);
  if (!g_current) return nullptr;
  // Gives null while no shared owner exists, as during construction or destruction.
  auto self = g_current->weak_from_this().lock();
  return std::static_pointer_cast<Application>(self);
}

bool Application::OnUnhandled(std::exception_ptr error) {
  auto self = weak_from_this().lock();
  UnhandledExceptionEventArgs args(std::move(error));
  UnhandledException(self, args);
  return args.Handled();
}

Threading::Task<void> Application::SuspendAsync() {
  if (suspension_) return suspension_->GetTask();
  suspended_ = true;
  suspension_ = std::make_shared<Threading::TaskCompletionSource<void>>();
  auto done = suspension_;
  auto args = std::make_shared<SuspendingEventArgs>();
  try {
    Suspending(weak_from_this().lock(), *args);
  } catch (...) {
    // The process still ends; the error is the application's to hear.
    if (!Threading::UnhandledErrors::Raise(std::current_exception())) {
      // Completed before the rethrow, since later calls return this same task and would otherwise
      // wait forever.
      done->TrySetResult();
      throw;
    }
  }
  auto waiting = args->WhenDeferralsCompleted();
  waiting.OnCompleted([done, args] { done->TrySetResult(); });
  return done->GetTask();
}

void Application::Exit(int status) {
  // The first status stays: Exit(3) and then Exit(0) leave 3.
  if (exitRequested_) return;
  exitRequested_ = true;
  exitStatus_ = status;
  ExitRequested(weak_from_this().lock(), Runtime::EventArgs{});
}

void Application::RequestRestart(std::vector<std::string> arguments) {
  // Set before Exit, because ExitRequested handlers run inside it and may read the arguments.
  restart_ = true;
  restartArguments_ = std::move(arguments);
  Exit(0);
}

}  // namespace Platform::UI
