/*
 * Runs a command by raising ExecuteRequested, with the command itself as sender and the caller's
 * parameter wrapped in the event arguments.
 */
#include "platform/ui/controls/StandardUICommand.h"

#include "platform/runtime/TypeBuilder.h"

namespace Platform::UI {

bool StandardUICommand::CanExecute(const Runtime::Value&) { return true; }

void StandardUICommand::Execute(const Runtime::Value& parameter) {
  ExecuteRequested(std::static_pointer_cast<StandardUICommand>(shared_from_this()),
                   ExecuteRequestedEventArgs(parameter));
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::StandardUICommand) {}
