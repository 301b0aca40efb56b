/*
 * Declares a command that carries no work of its own: Execute wraps its parameter in event
 * arguments, and the handlers of ExecuteRequested read it back from there.
 */
#pragma once

#include "platform/runtime/ICommand.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

class ExecuteRequestedEventArgs {
 public:
  explicit ExecuteRequestedEventArgs(Runtime::Value parameter) : parameter_(std::move(parameter)) {}
  // The reference points into these arguments, so a handler that needs the parameter after the
  // event must copy it.
  const Runtime::Value& Parameter() const noexcept { return parameter_; }

 private:
  Runtime::Value parameter_;
};

// A command whose work is whatever its ExecuteRequested handlers do; it can always execute.
class StandardUICommand : public Runtime::Object, public Runtime::ICommand {
 public:
  bool CanExecute(const Runtime::Value& parameter) override;
  void Execute(const Runtime::Value& parameter) override;
  CanExecuteChangedEvent& CanExecuteChanged() override { return canExecuteChanged_; }

  Runtime::Event<const std::shared_ptr<StandardUICommand>&, const ExecuteRequestedEventArgs&> ExecuteRequested;

 private:
  CanExecuteChangedEvent canExecuteChanged_;
};

}  // namespace Platform::UI
