#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "platform/ui/markup/Setter.h"

namespace Platform::UI {

class DependencyProperty;

// Property values for elements of a type. Its values sit below an element's local values; a
// style based on another adds to and overrides the base's setters. Styles may be shared by many
// elements and are not changed once in use.
class Style : public Runtime::Object {
 public:
  Style();
  explicit Style(Runtime::Type targetType);
  ~Style() override;

  const Runtime::Type& TargetType() const noexcept { return targetType_; }
  void TargetType(Runtime::Type value) { targetType_ = value; }
  const std::shared_ptr<Style>& BasedOn() const noexcept { return basedOn_; }
  // A chain that comes back to this style fails with an invalid-operation error.
  void BasedOn(std::shared_ptr<Style> value);
  std::vector<std::shared_ptr<Setter>>& Setters() noexcept { return setters_; }
  const std::vector<std::shared_ptr<Setter>>& Setters() const noexcept { return setters_; }

  // Adds a setter; the value must suit the property (argument error otherwise).
  void Add(const DependencyProperty& property, Runtime::Value value);

  // Each property's value with the based-on chain applied, the most derived setter winning;
  // in first-set order.
  std::vector<std::pair<const DependencyProperty*, Runtime::Value>> EffectiveSetters() const;

 private:
  Runtime::Type targetType_;
  std::shared_ptr<Style> basedOn_;
  std::vector<std::shared_ptr<Setter>> setters_;
};

}  // namespace Platform::UI
