#pragma once

#include <string>

#include "platform/runtime/Attribute.h"

namespace Platform::UI {

// On a type's registration: the property that markup fills from the element's children.
class ContentPropertyAttribute : public Runtime::Attribute {
 public:
  explicit ContentPropertyAttribute(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const noexcept { return name_; }

 private:
  std::string name_;
};

}  // namespace Platform::UI
