/*
 * Maps names to weakly held elements, so a registered name yields null once its element is gone.
 */
#include "platform/ui/NameScope.h"

#include "platform/runtime/Exceptions.h"

namespace Platform::UI {

void NameScope::Register(const std::string& name, const std::shared_ptr<Runtime::Object>& element) {
  auto [entry, added] = names_.try_emplace(name, element);
  if (!added) {
    // try_emplace leaves an existing entry untouched. Only a living element blocks the name; an
    // expired entry is taken over.
    if (!entry->second.expired())
      throw Runtime::ArgumentException("The name '" + name + "' is already used in this scope.", "name");
    entry->second = element;
  }
}

std::shared_ptr<Runtime::Object> NameScope::Find(std::string_view name) const {
  auto found = names_.find(std::string(name));
  return found == names_.end() ? nullptr : found->second.lock();
}

}  // namespace Platform::UI
