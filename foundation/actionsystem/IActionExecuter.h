/*
 * Declares the one call through which a named action is performed, so that executers and managers
 * are interchangeable to callers.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Value.h"

namespace Lumiva::ActionSystem {

class IActionExecuter {
 public:
  virtual ~IActionExecuter() = default;
  virtual void PerformAction(const std::string& action,
                             const std::vector<Platform::Runtime::Value>& actionParams) = 0;
};

}  // namespace Lumiva::ActionSystem
