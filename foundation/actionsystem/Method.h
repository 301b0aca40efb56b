/*
 * Holds an action's name together with its arguments as a plain value with read-only accessors.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Value.h"

namespace Lumiva::ActionSystem {

// One performed action, as the action manager's history keeps it.
class Method {
 public:
  // Gives an entry with an empty name and no arguments.
  Method() = default;
  Method(std::string action, std::vector<Platform::Runtime::Value> paramsObjects)
      : action_(std::move(action)), paramsObjects_(std::move(paramsObjects)) {}

  const std::string& Action() const noexcept { return action_; }
  const std::vector<Platform::Runtime::Value>& ParamsObjects() const noexcept {
    return paramsObjects_;
  }

 private:
  // Owned copies, so later changes to the caller's arguments list do not alter the entry.
  std::string action_;
  std::vector<Platform::Runtime::Value> paramsObjects_;
};

}  // namespace Lumiva::ActionSystem
