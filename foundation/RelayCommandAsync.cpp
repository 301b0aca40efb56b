/*
 * Runs an asynchronous action as a command: Execute starts RunAsync, which stores the action's
 * task for CanExecute to check.
 */
#include "foundation/RelayCommandAsync.h"

#include "platform/runtime/Exceptions.h"

namespace AppModel::Common {

using Platform::Threading::Task;

RelayCommandAsync::RelayCommandAsync(Action execute, Predicate canExecute)
    : execute_(std::move(execute)), canExecute_(std::move(canExecute)) {
  if (!execute_) throw Platform::Runtime::ArgumentNullException("execute");
}

bool RelayCommandAsync::CanExecute(const Platform::Runtime::Value&) {
  {
    std::lock_guard lock(mutex_);
    if (executeReturnTask_.IsValid() && !executeReturnTask_.IsCompletedSuccessfully()) return false;
  }
  // Called after the lock is released: the mutex is not re-entrant, so a predicate that asks this
  // command again would otherwise deadlock.
  return canExecute_ ? canExecute_() : true;
}

void RelayCommandAsync::Execute(const Platform::Runtime::Value&) {
  // Nobody awaits the run: its failure goes to the unobserved-failure handler.
  RunAsync(std::static_pointer_cast<RelayCommandAsync>(shared_from_this()));
}

void RelayCommandAsync::RaiseCanExecuteChanged() { canExecuteChanged_(shared_from_this(), Platform::Runtime::EventArgs{}); }

// `self` is held by value so that the command outlives a run nobody awaits.
Task<void> RelayCommandAsync::RunAsync(std::shared_ptr<RelayCommandAsync> self) {
  Task<void> run = self->execute_();
  if (!run.IsValid()) throw Platform::Runtime::NullReferenceException("The command's action gave no task.");
  {
    std::lock_guard lock(self->mutex_);
    // Execute does not ask CanExecute, so a second call during a run replaces the task checked
    // there.
    self->executeReturnTask_ = run;
  }
  co_await run;
  self->RaiseCanExecuteChanged();
}

}  // namespace AppModel::Common
