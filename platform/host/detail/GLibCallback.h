#pragma once

#include <glib-object.h>

#include <exception>
#include <type_traits>

namespace Platform::Host::detail {

// GTK, GLib and WebKit are C: an exception that unwinds through their frames is undefined
// behaviour. Every function the host hands them is made by Guarded, which catches what escapes,
// reports it to Threading::UnhandledErrors and gives the library a fixed answer instead.
//
// An error nobody handled is also written to the diagnostic trace and kept: MainLoop rethrows it
// once GLib's frames are left, so it ends the program as it would headless.

// The answer for a failed callback: what the library reads as "handled" (TRUE for a gboolean:
// an event taken, a source kept), nothing for void, null or zero for the rest.
struct Handled {};

// Reports the error in flight; call only inside a catch.
void ReportEscapedError() noexcept;
// The error a guarded callback kept because nobody handled it, once; null when there is none.
std::exception_ptr TakeEscapedError() noexcept;

template <auto OnError, class F, class Call = decltype(&F::operator())>
struct GuardedCall;

template <auto OnError, class F, class R, class... A>
struct GuardedCall<OnError, F, R (F::*)(A...) const> {
  static R Call(A... arguments) noexcept {
    try {
      return F{}(arguments...);
    } catch (...) {
      ReportEscapedError();
      if constexpr (!std::is_void_v<R>) {
        if constexpr (!std::is_same_v<std::remove_cv_t<decltype(OnError)>, Handled>) return static_cast<R>(OnError);
        else if constexpr (std::is_same_v<R, gboolean>) return TRUE;
        else return R{};
      }
    }
  }
};

// The C function for a lambda without captures (its state comes through the callback's data).
// A one-shot source says so: Guarded<G_SOURCE_REMOVE>(...), so that a failing one is not run again.
template <auto OnError = Handled{}, class F>
auto Guarded(F) {
  static_assert(std::is_empty_v<F>, "a C callback carries its state in its data pointer, not in captures");
  return &GuardedCall<OnError, F>::Call;
}

// g_signal_connect with a guarded handler.
template <class F>
gulong ConnectGuarded(gpointer instance, const char* signal, F handler, gpointer data) {
  return g_signal_connect(instance, signal, G_CALLBACK(Guarded(handler)), data);
}

}  // namespace Platform::Host::detail
