#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/runtime/ICommand.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace AppModel::Common {

// A command whose action is asynchronous. It reports itself unavailable from the start of a run
// until that run has completed successfully; a run that failed or was cancelled leaves it
// unavailable until the next Execute. A failure of the action is not caught: it reaches the
// process's unobserved-failure handler, and CanExecuteChanged is not raised for that run.
// Create with std::make_shared.
class RelayCommandAsync : public Platform::Runtime::Object, public Platform::Runtime::ICommand {
 public:
  using Action = std::function<Platform::Threading::Task<void>()>;
  using Predicate = std::function<bool()>;

  // A missing `execute` fails with an argument-null error naming "execute".
  explicit RelayCommandAsync(Action execute, Predicate canExecute = nullptr);

  bool CanExecute(const Platform::Runtime::Value& parameter) override;
  void Execute(const Platform::Runtime::Value& parameter) override;
  CanExecuteChangedEvent& CanExecuteChanged() override { return canExecuteChanged_; }
  void RaiseCanExecuteChanged();

 private:
  static Platform::Threading::Task<void> RunAsync(std::shared_ptr<RelayCommandAsync> self);

  Action execute_;
  mutable std::mutex mutex_;
  Platform::Threading::Task<void> executeReturnTask_;
  Predicate canExecute_;
  CanExecuteChangedEvent canExecuteChanged_;
};

}  // namespace AppModel::Common
