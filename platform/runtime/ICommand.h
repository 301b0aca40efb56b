#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Platform::Runtime {

// An action that a control runs when the user invokes it, with an optional parameter.
class ICommand {
 public:
  using CanExecuteChangedEvent = Event<const std::shared_ptr<Object>&, const EventArgs&>;

  virtual ~ICommand() = default;
  virtual bool CanExecute(const Value& parameter) = 0;
  virtual void Execute(const Value& parameter) = 0;
  // Raised when CanExecute may now answer differently.
  virtual CanExecuteChangedEvent& CanExecuteChanged() = 0;
};

}  // namespace Platform::Runtime
