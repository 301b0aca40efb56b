#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/actionsystem/IActionExecuter.h"
#include "foundation/actionsystem/Method.h"
#include "platform/runtime/Object.h"

namespace Lumiva::ActionSystem {

// Performs actions through an executer and keeps every action that succeeded, in order.
class ActionManager : public Platform::Runtime::Object, public IActionExecuter {
 public:
  std::shared_ptr<IActionExecuter> ActionExecuter() const { return actionExecuter_; }
  void ActionExecuter(std::shared_ptr<IActionExecuter> value) { actionExecuter_ = std::move(value); }

  // A failing action is not recorded; without an executer it fails with a null-reference error.
  void PerformAction(const std::string& action,
                     const std::vector<Platform::Runtime::Value>& actionParams) override;
  // Records an action without performing it.
  void AddAction(const std::string& action, const std::vector<Platform::Runtime::Value>& actionParams);

  const std::vector<Method>& ExecutedMethods() const noexcept { return executedMethods_; }

 private:
  std::shared_ptr<IActionExecuter> actionExecuter_;
  std::vector<Method> executedMethods_;
};

}  // namespace Lumiva::ActionSystem
