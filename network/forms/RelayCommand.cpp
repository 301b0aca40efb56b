/*
 * Forwards command calls to two stored functions. The action is checked once, at construction, so
 * Execute calls it directly; Execute does not consult the test.
 */
#include "network/forms/RelayCommand.h"

#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Network {

RelayCommand::RelayCommand(std::function<void()> execute, std::function<bool()> canExecute)
    : execute_(std::move(execute)), canExecute_(std::move(canExecute)) {
  if (!execute_) throw Platform::Runtime::ArgumentNullException("execute");
}

bool RelayCommand::CanExecute(const Platform::Runtime::Value&) { return !canExecute_ || canExecute_(); }

void RelayCommand::Execute(const Platform::Runtime::Value&) { execute_(); }

void RelayCommand::RaiseCanExecuteChanged() {
  // Locking the weak pointer gives a null sender when no shared pointer owns the command, where
  // shared_from_this would throw.
  canExecuteChanged_(weak_from_this().lock(), Platform::Runtime::EventArgs());
}

}  // namespace LumivaPro::Network
