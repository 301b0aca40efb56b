/*
 * Defines the error that ActionExecuter throws, keeping the action's name and arguments beside the
 * message and the optional inner exception.
 */
#pragma once

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Value.h"

namespace Lumiva::ActionSystem {

class ActionExecuterException : public Platform::Runtime::Exception {
 public:
  ActionExecuterException(std::string message, std::string action,
                          std::vector<Platform::Runtime::Value> actionParams,
                          std::exception_ptr inner = nullptr);

  // Both accessors return references into the exception, so copy what must outlive the catch
  // block.
  const std::string& Action() const noexcept { return action_; }
  const std::vector<Platform::Runtime::Value>& ActionParams() const noexcept {
    return actionParams_;
  }
  // One entry: the action's name and its arguments.
  std::map<std::string, std::vector<Platform::Runtime::Value>> Data() const;

  PLATFORM_EXCEPTION_TYPE_NAME(ActionExecuterException)

 private:
  // Own copies, because the caller's arguments may be destroyed while the stack unwinds.
  std::string action_;
  std::vector<Platform::Runtime::Value> actionParams_;
};

}  // namespace Lumiva::ActionSystem
