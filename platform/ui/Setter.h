/*
 * Holds one pair of property and value for a style. A default-constructed setter has a null
 * Property until one is assigned.
 */
#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

class DependencyProperty;

// One property value of a style.
class Setter : public Runtime::Object {
 public:
  Setter() = default;
  Setter(const DependencyProperty& property, Runtime::Value value) : property_(&property), value_(std::move(value)) {}

  const DependencyProperty* Property() const noexcept { return property_; }
  void Property(const DependencyProperty* property) { property_ = property; }
  const Runtime::Value& Value() const noexcept { return value_; }
  void Value(Runtime::Value value) { value_ = std::move(value); }

 private:
  // Not owned: the property object must outlive the setter, as one returned by a static accessor
  // does.
  const DependencyProperty* property_ = nullptr;
  Runtime::Value value_;
};

}  // namespace Platform::UI
