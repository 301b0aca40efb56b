/*
 * Supplies the task plumbing for operations: a combined wait whose outcome is copied to a separate
 * completion source, a ready-made empty result, and a last outlet for failures.
 */
#include "foundation/operation/OperationTasks.h"

namespace Lumiva::Operation::detail {

using namespace Platform::Threading;

Task<void> WhenAllEnded(std::vector<UntypedTask> tasks) {
  auto all = Task<>::WhenAll(std::move(tasks));
  TaskCompletionSource<void> ended;
  // The callback holds its own copies of `all` and `ended`, because it may run after this function
  // has returned.
  all.OnCompleted([all, ended]() mutable {
    ForwardOutcome(all, ended, [](TaskCompletionSource<void>& done) { done.TrySetResult(); });
  });
  return ended.GetTask();
}

UntypedTask CompletedUntypedTask() { return Task<>::FromResult(std::any{}); }

void ReportUnobserved(std::exception_ptr error) noexcept {
  try {
    UnobservedTaskExceptionEventArgs args{std::move(error)};
    TaskScheduler::UnobservedTaskException()(args);
  } catch (...) {
    // A failing handler of the unobserved-failure event has nowhere left to report to.
  }
}

}  // namespace Lumiva::Operation::detail
