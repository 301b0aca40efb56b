/*
 * Builds the exception that carries a failed action's name and arguments, and offers the two as a
 * one-entry map.
 */
#include "foundation/actionsystem/ActionExecuterException.h"

namespace Lumiva::ActionSystem {

ActionExecuterException::ActionExecuterException(std::string message, std::string action,
                                                 std::vector<Platform::Runtime::Value> actionParams,
                                                 std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)),
      action_(std::move(action)),
      actionParams_(std::move(actionParams)) {}

// The map is built anew with copies on each call, so it stays valid after the exception is gone.
std::map<std::string, std::vector<Platform::Runtime::Value>> ActionExecuterException::Data() const {
  return {{action_, actionParams_}};
}

}  // namespace Lumiva::ActionSystem
