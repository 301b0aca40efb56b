/*
 * Turns an action name into a reflected method call on a target, which is the delegated object or,
 * when there is none, the executer itself. A table from lower-cased method names to methods is
 * read once and reused by later calls. An unknown name and a throwing method both leave
 * PerformAction as ActionExecuterException, while errors from reading the table pass through
 * unwrapped.
 */
#include "foundation/actionsystem/ActionExecuter.h"

#include <algorithm>

#include "foundation/actionsystem/ActionExecuterException.h"
#include "foundation/extension/AttibuteSuspender.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ActionSystem {

using namespace Platform::Runtime;


ActionExecuter::ActionExecuter() = default;

ActionExecuter::ActionExecuter(std::shared_ptr<Object> delegatedObject)
    : delegatedObject_(std::move(delegatedObject)) {
  if (!delegatedObject_) throw ArgumentNullException("delegatedObject");
  EnsureActions();
}

std::shared_ptr<Object> ActionExecuter::DelegatedObject() const {
  // Without a delegated object the executer locks its own weak pointer, which gives null if no
  // shared_ptr owns it.
  if (delegatedObject_) return delegatedObject_;
  return std::const_pointer_cast<Object>(weak_from_this().lock());
}

Object& ActionExecuter::Target() { return delegatedObject_ ? *delegatedObject_ : *this; }

void ActionExecuter::EnsureActions() {
  if (actionsRead_) return;
  Type type = Type::Of(Target());
  if (!type)
    throw ArgumentException("The class of the delegated object is not registered for reflection.",
                            "delegatedObject");
  // The table is filled in a local and moved in only when complete, so a failed read leaves
  // actionsRead_ false and the next call tries again.
  std::unordered_map<std::string, const MethodInfo*> actions;
  for (const auto* method : Extension::Attibute::AttibuteSuspender::GetTypeRuntimeMethods(type)) {
    // PerformAction lowers its key the same way; methods "Save" and "SAVE" both become "save", so
    // the second emplace fails.
    auto key = Ascii::ToLower(method->Name());
    if (!actions.emplace(key, method).second)
      throw ArgumentException("An item with the same key has already been added. Key: " + key);
  }
  actionsDictionary_ = std::move(actions);
  actionsRead_ = true;
}

void ActionExecuter::PerformAction(const std::string& action, const std::vector<Value>& actionParams) {
  EnsureActions();
  auto key = Ascii::ToLower(action);
  auto found = actionsDictionary_.find(key);
  if (found == actionsDictionary_.end()) {
    throw ActionExecuterException(
        "Action not found", action, actionParams,
        std::make_exception_ptr(KeyNotFoundException(
            "The given key '" + key + "' was not present in the dictionary.")));
  }
  try {
    found->second->Invoke(Target(), actionParams);
  } catch (...) {
    throw ActionExecuterException("Can't execute", action, actionParams, std::current_exception());
  }
}

}  // namespace Lumiva::ActionSystem

PLATFORM_TYPE(Lumiva::ActionSystem::IActionExecuter) {}

PLATFORM_TYPE(Lumiva::ActionSystem::ActionExecuter) {
  using Lumiva::ActionSystem::ActionExecuter;
  type.Base<Platform::Runtime::Object>().Implements<Lumiva::ActionSystem::IActionExecuter>();
  type.Method("PerformAction", &ActionExecuter::PerformAction);
}
