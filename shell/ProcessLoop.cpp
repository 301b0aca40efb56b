/*
 * Drives the dispatcher until an exit request or an end signal, then gives suspension a bounded
 * time. Without a desktop loop it alternates between emptying the dispatcher's queue and polling
 * two descriptors, one for signals and one for wake-ups. With a desktop loop, both pumping and
 * waiting are left to that loop and no descriptors are opened. BlockEndSignals has to come first,
 * since a signalfd receives only signals that are not delivered the ordinary way.
 */
#include "shell/ProcessLoop.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/host/MainLoop.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/window/Application.h"

namespace LumivaPro {

namespace {

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void ProcessLoop::BlockEndSignals() {
  auto set = EndSignals();
  // The mask belongs to the calling thread and is inherited by the threads it starts afterwards.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

ProcessLoop::ProcessLoop(std::shared_ptr<Platform::UI::Application> application,
                         std::shared_ptr<Platform::Threading::Dispatcher> dispatcher,
                         std::chrono::milliseconds suspendLimit)
    : application_(std::move(application)), dispatcher_(std::move(dispatcher)), suspendLimit_(suspendLimit) {
  auto set = EndSignals();
  // Non-blocking, so that the loop in Wait that drains it stops when no signal is left instead of
  // hanging.
  signals_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (signals_ < 0 || wake_ < 0) throw Platform::Runtime::IOException("Cannot watch the session's end.");
  auto wake = [fd = wake_] {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
  };
  dispatcher_->SetWakeup(wake);
  exitToken_ = application_->ExitRequested.add([wake](const auto&, const auto&) { wake(); });
}

ProcessLoop::ProcessLoop(std::shared_ptr<Platform::UI::Application> application,
                         std::shared_ptr<Platform::Threading::Dispatcher> dispatcher,
                         Platform::Host::MainLoop& desktop, std::chrono::milliseconds suspendLimit)
    : application_(std::move(application)),
      dispatcher_(std::move(dispatcher)),
      suspendLimit_(suspendLimit),
      desktop_(&desktop) {
  // An exit request may come while the desktop loop sleeps; waking it makes it test the condition
  // again.
  exitToken_ = application_->ExitRequested.add([&desktop](const auto&, const auto&) { desktop.Wake(); });
}

ProcessLoop::~ProcessLoop() {
  // Removed first, as this handler writes to the wake-up descriptor or uses the desktop loop.
  application_->ExitRequested.remove(exitToken_);
  if (desktop_) return;
  // Nothing may write to the wake-up after it is closed (its number could be reused).
  dispatcher_->SetWakeup(nullptr);
  ::close(signals_);
  ::close(wake_);
}

bool ProcessLoop::SessionEnded() const { return ended_ || (desktop_ && desktop_->SessionEnded()); }

void ProcessLoop::RunUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) {
  if (desktop_) return desktop_->RunUntil(done, deadline);
  for (;;) {
    dispatcher_->RunUntilIdle();
    // Tested only after the queue has been emptied, so work already posted runs even when the
    // deadline has passed.
    if (done() || std::chrono::steady_clock::now() >= deadline) return;
    Wait(deadline);
  }
}

void ProcessLoop::Wait(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Timers of the real clock post their work, which wakes the loop; the cap only bounds a wait
  // for work posted before the wake-up was connected.
  int timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 100));
  std::array<pollfd, 2> entries{pollfd{signals_, POLLIN, 0}, pollfd{wake_, POLLIN, 0}};
  // Covers a timeout and an interrupted poll alike; RunUntil simply goes round again.
  if (::poll(entries.data(), entries.size(), timeout) <= 0) return;
  if (entries[1].revents & POLLIN) {
    std::uint64_t count = 0;
    // Reading resets the counter, so several wake-ups collapse into one pass; left unread, it
    // would make each later poll return at once.
    [[maybe_unused]] auto read = ::read(wake_, &count, sizeof count);
  }
  if (entries[0].revents & POLLIN) {
    signalfd_siginfo info{};
    while (::read(signals_, &info, sizeof info) == sizeof info) {
      // Only the first signal is traced, but later ones are still drained, also during suspension.
      if (!ended_) Platform::Runtime::DiagnosticTrace::Write("process: the session is ending (signal " + std::to_string(info.ssi_signo) + ")");
      ended_ = true;
    }
  }
}

int ProcessLoop::Run() {
  RunUntil([this] { return SessionEnded() || application_->IsExitRequested(); },
           std::chrono::steady_clock::time_point::max());
  auto suspended = application_->SuspendAsync();
  RunUntil([&suspended] { return suspended.IsCompleted(); }, std::chrono::steady_clock::now() + suspendLimit_);
  if (!suspended.IsCompleted())
    Platform::Runtime::DiagnosticTrace::Write("process: suspension did not finish in time; ending anyway");
  // A requested exit decides the status even if a signal arrived too; a session end alone gives 0.
  return application_->IsExitRequested() ? application_->ExitStatus() : 0;
}

}  // namespace LumivaPro
