#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/runtime/Object.h"

namespace Platform::UI {

// The names of one markup file or one template instance. It refers to its elements weakly: the
// tree owns them, and a root may carry its own scope.
class NameScope {
 public:
  // A name used twice in one scope fails with an argument error.
  void Register(const std::string& name, const std::shared_ptr<Runtime::Object>& element);
  std::shared_ptr<Runtime::Object> Find(std::string_view name) const;
  bool Empty() const noexcept { return names_.empty(); }

 private:
  std::unordered_map<std::string, std::weak_ptr<Runtime::Object>> names_;
};

}  // namespace Platform::UI
