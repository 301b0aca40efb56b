#include "platform/threading/UnhandledErrors.h"

#include "platform/runtime/DiagnosticTrace.h"

namespace Platform::Threading {

namespace {
// The last error Guard let through unhandled on this thread, so that a boundary further out does
// not raise it a second time.
thread_local std::exception_ptr t_rethrown;
}  // namespace

Runtime::Event<UnhandledErrorEventArgs&>& UnhandledErrors::Raised() {
  // Never destroyed: an application object held by a static unsubscribes in its destructor,
  // which may run after this function's statics are gone.
  static auto* const event = new Runtime::Event<UnhandledErrorEventArgs&>();
  return *event;
}

bool UnhandledErrors::Raise(std::exception_ptr error) {
  UnhandledErrorEventArgs args{std::move(error), false};
  Raised()(args);
  return args.Handled;
}

void UnhandledErrors::NoteRethrown(std::exception_ptr error) noexcept { t_rethrown = std::move(error); }

bool UnhandledErrors::RaiseAtBoundary(std::exception_ptr error) noexcept {
  if (error && error == t_rethrown) {
    t_rethrown = nullptr;
    return false;
  }
  try {
    return Raise(std::move(error));
  } catch (...) {
    // A failing handler counts as nobody handling it.
    return false;
  }
}

void FireAndForget::promise_type::unhandled_exception() noexcept {
  auto error = std::current_exception();
  try {
    if (UnhandledErrors::Raise(error)) return;
  } catch (...) {
    // A failing handler must not end the process from inside a coroutine's unwinding.
  }
  Runtime::DiagnosticTrace::Write("threading: an error escaped a fire-and-forget coroutine and nobody handled it");
}

}  // namespace Platform::Threading
