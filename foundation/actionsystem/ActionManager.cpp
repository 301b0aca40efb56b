/*
 * Forwards each action to the configured executer and then adds it to the history.
 */
#include "foundation/actionsystem/ActionManager.h"

#include "platform/runtime/Exceptions.h"

namespace Lumiva::ActionSystem {

void ActionManager::PerformAction(const std::string& action,
                                  const std::vector<Platform::Runtime::Value>& actionParams) {
  if (!actionExecuter_)
    throw Platform::Runtime::NullReferenceException("The action manager has no action executer.");
  // This call must come before AddAction: when it throws, the recording is skipped and the history
  // holds no failed call.
  actionExecuter_->PerformAction(action, actionParams);
  AddAction(action, actionParams);
}

void ActionManager::AddAction(const std::string& action,
                              const std::vector<Platform::Runtime::Value>& actionParams) {
  executedMethods_.emplace_back(action, actionParams);
}

}  // namespace Lumiva::ActionSystem
