#pragma once

#include <functional>

#include "platform/runtime/ICommand.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// A command made of an action and an optional test of whether it may run; the parameter is
// ignored by both.
class RelayCommand : public Platform::Runtime::Object, public Platform::Runtime::ICommand {
 public:
  // An empty `execute` fails with an argument-null error naming "execute".
  explicit RelayCommand(std::function<void()> execute, std::function<bool()> canExecute = nullptr);

  // True without a test.
  bool CanExecute(const Platform::Runtime::Value& parameter) override;
  void Execute(const Platform::Runtime::Value& parameter) override;
  CanExecuteChangedEvent& CanExecuteChanged() override { return canExecuteChanged_; }
  // Raises CanExecuteChanged with this command as sender.
  void RaiseCanExecuteChanged();

 private:
  std::function<void()> execute_;
  std::function<bool()> canExecute_;
  CanExecuteChangedEvent canExecuteChanged_;
};

}  // namespace LumivaPro::Network
