#pragma once

#include <any>
#include <exception>
#include <vector>

#include "platform/threading/Task.h"

namespace Lumiva::Operation {

// The outcome of an operation whose result type the holder does not know: the value travels in
// a std::any (empty for operations without a result).
using UntypedTask = Platform::Threading::Task<std::any>;
using UntypedTaskCompletionSource = Platform::Threading::TaskCompletionSource<std::any>;

namespace detail {

// Copies the outcome of the completed `from` into `to`; a successful one goes through `succeed`,
// which completes `to` with a converted result.
template <class T, class U, class Succeed>
void ForwardOutcome(const Platform::Threading::Task<T>& from,
                    Platform::Threading::TaskCompletionSource<U>& to, Succeed&& succeed) {
  switch (from.Status()) {
    case Platform::Threading::TaskStatus::Faulted:
      to.TrySetException(from.Exceptions());
      break;
    case Platform::Threading::TaskStatus::Canceled:
      to.State()->TrySetCanceled(from.State()->CancellationError());
      break;
    default:
      succeed(to);
  }
}

// Completes when every task has ended: faulted with every failure if any faulted, else cancelled
// if any was, else successfully.
Platform::Threading::Task<void> WhenAllEnded(std::vector<UntypedTask> tasks);

// A task already completed with an empty result.
UntypedTask CompletedUntypedTask();

// Hands a failure that has no caller to the process-wide unobserved-failure event.
void ReportUnobserved(std::exception_ptr error) noexcept;

}  // namespace detail
}  // namespace Lumiva::Operation
