#pragma once

#include <string>

#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

class DependencyProperty;

// One property value of a style, or of a visual state (which names its target element and
// property in Target, "element.Property", and may keep its value as markup text until the
// target's property type is known).
class Setter : public Runtime::Object {
 public:
  Setter() = default;
  Setter(const DependencyProperty& property, Runtime::Value value) : property_(&property), value_(std::move(value)) {}

  const DependencyProperty* Property() const noexcept { return property_; }
  void Property(const DependencyProperty* property) { property_ = property; }
  const Runtime::Value& Value() const noexcept { return value_; }
  void Value(Runtime::Value value) {
    value_ = std::move(value);
    valueIsText_ = false;
  }

  const std::string& Target() const noexcept { return target_; }
  void Target(std::string target) { target_ = std::move(target); }
  bool ValueIsMarkupText() const noexcept { return valueIsText_; }
  void ValueFromMarkupText(std::string text) {
    value_ = std::move(text);
    valueIsText_ = true;
  }

 private:
  const DependencyProperty* property_ = nullptr;
  Runtime::Value value_;
  std::string target_;
  bool valueIsText_ = false;
};

}  // namespace Platform::UI
