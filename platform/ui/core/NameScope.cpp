/*
 * Maps names to weakly held elements and their markup positions, so a name becomes free again once
 * its element is destroyed.
 */
#include "platform/ui/core/NameScope.h"

#include "platform/runtime/Exceptions.h"

namespace Platform::UI {

void NameScope::Register(const std::string& name, const std::shared_ptr<Runtime::Object>& element, Position where) {
  auto [entry, added] = names_.try_emplace(name, Entry{element, where});
  if (!added) {
    // A live holder keeps the name, even when the same element registers twice.
    if (!entry->second.element.expired())
      throw Runtime::ArgumentException("The name '" + name + "' is already used in this scope.", "name");
    entry->second = Entry{element, where};
  }
}

std::shared_ptr<Runtime::Object> NameScope::Find(std::string_view name) const {
  auto found = names_.find(std::string(name));
  // Null means either an unknown name or an expired element.
  return found == names_.end() ? nullptr : found->second.element.lock();
}

NameScope::Position NameScope::PositionOf(std::string_view name) const {
  auto found = names_.find(std::string(name));
  // Unlike Find, this still answers after the element has gone.
  return found == names_.end() ? root_ : found->second.where;
}

}  // namespace Platform::UI
