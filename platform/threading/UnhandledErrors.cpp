#include "platform/threading/UnhandledErrors.h"

#include "platform/runtime/DiagnosticTrace.h"

namespace Platform::Threading {

Runtime::Event<UnhandledErrorEventArgs&>& UnhandledErrors::Raised() {
  static Runtime::Event<UnhandledErrorEventArgs&> event;
  return event;
}

bool UnhandledErrors::Raise(std::exception_ptr error) {
  UnhandledErrorEventArgs args{std::move(error), false};
  Raised()(args);
  return args.Handled;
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
