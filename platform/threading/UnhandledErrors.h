#pragma once

#include <coroutine>
#include <exception>

#include "platform/runtime/Event.h"

namespace Platform::Threading {

struct UnhandledErrorEventArgs {
  std::exception_ptr Exception;
  bool Handled = false;
};

// Errors that escape code the platform calls (dispatcher work items and timer ticks, input and
// element event handlers, fire-and-forget coroutines). Handlers of Raised may mark an error handled,
// and the caller then carries on; an error nobody handled goes on as it would have without this.
class UnhandledErrors {
 public:
  UnhandledErrors() = delete;

  static Runtime::Event<UnhandledErrorEventArgs&>& Raised();
  // True when a handler marked `error` handled.
  static bool Raise(std::exception_ptr error);
  // Runs `work`; an error it throws is raised here and rethrown only when nobody handled it.
  template <class F>
  static void Guard(F&& work) {
    try {
      work();
    } catch (...) {
      auto error = std::current_exception();
      if (Raise(error)) return;
      NoteRethrown(error);
      throw;
    }
  }

  // For a trampoline where a C library called in and nothing may unwind back out: raises `error`
  // unless Guard already raised it on its way here (nobody handled it then either). True when a
  // handler marked it handled. Never throws.
  static bool RaiseAtBoundary(std::exception_ptr error) noexcept;

 private:
  static void NoteRethrown(std::exception_ptr error) noexcept;
};

// The return type of a coroutine that nobody awaits, started for its side effects (an event
// handler that awaits). It runs at once up to its first suspension; an error that escapes it goes to
// UnhandledErrors, and when nobody handles it there, to the diagnostic trace.
struct FireAndForget {
  struct promise_type {
    FireAndForget get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
};

}  // namespace Platform::Threading
