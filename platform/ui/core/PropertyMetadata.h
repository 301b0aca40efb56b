#pragma once

#include <cstdint>
#include <functional>

#include "platform/runtime/Value.h"
#include "platform/ui/core/FlagOperators.h"

namespace Platform::UI {

class DependencyObject;
class DependencyProperty;

class DependencyPropertyChangedEventArgs {
 public:
  DependencyPropertyChangedEventArgs(const DependencyProperty& property, Runtime::Value oldValue,
                                     Runtime::Value newValue)
      : property_(property), oldValue_(std::move(oldValue)), newValue_(std::move(newValue)) {}

  const DependencyProperty& Property() const noexcept { return property_; }
  const Runtime::Value& OldValue() const noexcept { return oldValue_; }
  const Runtime::Value& NewValue() const noexcept { return newValue_; }

 private:
  const DependencyProperty& property_;
  Runtime::Value oldValue_;
  Runtime::Value newValue_;
};

// What a change of the property means to the element tree.
enum class PropertyOptions : std::uint32_t {
  None = 0,
  // The owner's size may change: measure again (which arranges again too).
  AffectsMeasure = 1,
  // Only the placement inside the owner may change.
  AffectsArrange = 2,
  // The parent's size or its children's placement may change (attached layout properties).
  AffectsParentMeasure = 4,
  // Elements below take the value unless they set their own.
  Inherits = 8,
  // Only the owner's placement inside its parent may change (attached positions).
  AffectsParentArrange = 16,
  // A two-way binding of the property updates its source when the element loses the focus, unless
  // the binding says otherwise (text entry, where every keystroke is not a value yet).
  UpdatesSourceOnLostFocus = 32,
  // What is drawn changes: the window redraws the area of the elements that use the value, also
  // through brushes, transforms, geometries and pictures they hold.
  AffectsRender = 64,
};

template <>
struct IsFlagEnum<PropertyOptions> : std::true_type {};

// Called on the object whose effective value changed, once per real change.
using PropertyChangedCallback =
    std::function<void(DependencyObject&, const DependencyPropertyChangedEventArgs&)>;

struct PropertyMetadata {
  PropertyMetadata() = default;
  PropertyMetadata(Runtime::Value defaultValue, PropertyChangedCallback changed = {},
                   PropertyOptions options = PropertyOptions::None)
      : DefaultValue(std::move(defaultValue)), Changed(std::move(changed)), Options(options) {}
  PropertyMetadata(Runtime::Value defaultValue, PropertyOptions options)
      : DefaultValue(std::move(defaultValue)), Options(options) {}

  // Shared by every object: an object default (a brush) is one instance for all of them.
  Runtime::Value DefaultValue;
  PropertyChangedCallback Changed;
  PropertyOptions Options = PropertyOptions::None;
};

}  // namespace Platform::UI
