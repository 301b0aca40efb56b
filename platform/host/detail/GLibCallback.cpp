/*
 * Carries an exception past GLib's C frames: it is first offered to the unhandled-error handlers
 * and, if refused, kept per thread until TakeEscapedError hands it over and clears the slot.
 */
#include "platform/host/detail/GLibCallback.h"

#include "platform/runtime/DiagnosticTrace.h"
#include <utility>

#include "platform/threading/UnhandledErrors.h"

namespace Platform::Host::detail {

namespace {
thread_local std::exception_ptr t_escaped;
}  // namespace

void ReportEscapedError() noexcept {
  auto error = std::current_exception();
  if (!error || Threading::UnhandledErrors::RaiseAtBoundary(error)) return;
  Runtime::DiagnosticTrace::Write(
      "desktop: an error escaped a callback of the desktop's toolkit and nobody handled it");
  // The first error wins; later ones are only traced until it is taken.
  if (!t_escaped) t_escaped = std::move(error);
}

std::exception_ptr TakeEscapedError() noexcept { return std::exchange(t_escaped, nullptr); }

}  // namespace Platform::Host::detail
