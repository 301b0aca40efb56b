/*
 * Holds weak references to bindings and turns the live ones off or on as a group, in the order
 * they were added.
 */
#include "platform/ui/markup/ComponentBindings.h"

#include <algorithm>

#include "platform/ui/markup/BindingExpression.h"

namespace Platform::UI {

void ComponentBindings::Add(const std::shared_ptr<BindingExpression>& expression) {
  std::erase_if(expressions_, [](const auto& weak) { return weak.expired(); });
  expressions_.push_back(expression);
}

void ComponentBindings::StopTracking() {
  tracking_ = false;
  for (const auto& weak : expressions_)
    if (auto expression = weak.lock()) expression->Deactivate();
}

void ComponentBindings::Update() {
  tracking_ = true;
  // Loops over a copy, because an Add made during activation would change expressions_ and
  // invalidate the iterators.
  auto expressions = expressions_;
  for (const auto& weak : expressions)
    if (auto expression = weak.lock()) expression->Activate();
}

}  // namespace Platform::UI
