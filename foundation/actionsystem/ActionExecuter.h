#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/actionsystem/IActionExecuter.h"
#include "platform/runtime/MemberInfo.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Lumiva::ActionSystem {

// Performs an action by calling the method of that name, whatever its case, on the delegated
// object. The actions are the registered methods that the object's class adds to its base class;
// names that differ only in case, or overloads, make construction fail with a duplicate-key error.
class ActionExecuter : public Platform::Runtime::Object, public IActionExecuter {
 public:
  explicit ActionExecuter(std::shared_ptr<Platform::Runtime::Object> delegatedObject);

  // A subclass that declares its actions as its own methods, with its actions read at once.
  template <class T, class... A>
  static std::shared_ptr<T> Create(A&&... args) {
    auto executer = std::make_shared<T>(std::forward<A>(args)...);
    executer->EnsureActions();
    return executer;
  }

  // The executer itself when it acts on itself.
  std::shared_ptr<Platform::Runtime::Object> DelegatedObject() const;

  // Fails with ActionExecuterException: "Action not found" for an unknown name, "Can't execute"
  // when the call fails; the cause is its inner exception.
  void PerformAction(const std::string& action,
                     const std::vector<Platform::Runtime::Value>& actionParams) override;

 protected:
  // Acts on itself. The class is known only once the object is built, so the actions are read
  // by Create, or else on the first action.
  ActionExecuter();

 private:
  void EnsureActions();
  Platform::Runtime::Object& Target();

  std::unordered_map<std::string, const Platform::Runtime::MethodInfo*> actionsDictionary_;
  std::shared_ptr<Platform::Runtime::Object> delegatedObject_;
  bool actionsRead_ = false;
};

}  // namespace Lumiva::ActionSystem
