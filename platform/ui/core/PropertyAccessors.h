/*
 * Generates the function that registers a property and the accessors that read and write it. Both
 * accessors fetch the property through that function and hand it to GetValue or SetValue, so the
 * owner needs no data member for the value. The owner's class must already declare the functions
 * defined here.
 */
#pragma once

// Defines a dependency property's registration and its typed accessors in one line; include only in
// the owner's .cpp file:
//   PLATFORM_UI_PROPERTY(Sample, double, Size, PropertyMetadata(1.0, PropertyOptions::AffectsMeasure))
// defines Sample::SizeProperty(), `double Sample::Size() const` and `void Sample::Size(double)`.

#include "platform/ui/core/DependencyProperty.h"

// The static local makes registration run once, on the first call, even when several threads
// arrive together. `#Name` turns Size into the lookup name "Size". The trailing arguments are
// variadic so that metadata may contain commas outside parentheses.
#define PLATFORM_UI_PROPERTY_REGISTRATION(Owner, ValueType, Name, ...)                 \
  const ::Platform::UI::DependencyProperty& Owner::Name##Property() {                  \
    static const auto& property = ::Platform::UI::DependencyProperty::Register<ValueType>( \
        #Name, typeid(Owner), __VA_ARGS__);                                            \
    return property;                                                                   \
  }

// A ValueType with a comma of its own, such as std::map<int, int>, needs an alias first, or the
// preprocessor splits it into two arguments.
#define PLATFORM_UI_PROPERTY(Owner, ValueType, Name, ...)                               \
  PLATFORM_UI_PROPERTY_REGISTRATION(Owner, ValueType, Name, __VA_ARGS__)                \
  ValueType Owner::Name() const { return GetValue<ValueType>(Name##Property()); }      \
  void Owner::Name(ValueType value) { SetValue(Name##Property(), std::move(value)); }

// An attached property: Owner::NameProperty(), `ValueType Owner::GetName(const DependencyObject&)`
// and `void Owner::SetName(DependencyObject&, ValueType)`.
#define PLATFORM_UI_ATTACHED_PROPERTY(Owner, ValueType, Name, ...)                               \
  const ::Platform::UI::DependencyProperty& Owner::Name##Property() {                            \
    static const auto& property = ::Platform::UI::DependencyProperty::RegisterAttached<ValueType>( \
        #Name, typeid(Owner), __VA_ARGS__);                                                      \
    return property;                                                                             \
  }                                                                                              \
  ValueType Owner::Get##Name(const ::Platform::UI::DependencyObject& element) {                  \
    return element.GetValue<ValueType>(Name##Property());                                        \
  }                                                                                              \
  void Owner::Set##Name(::Platform::UI::DependencyObject& element, ValueType value) {            \
    element.SetValue(Name##Property(), std::move(value));                                        \
  }
