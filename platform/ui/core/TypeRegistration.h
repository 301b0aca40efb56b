#pragma once

// Helpers for the type registrations of element-tree classes. Include only where types are
// registered (see platform/runtime/TypeBuilder.h).

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/DependencyProperty.h"

namespace Platform::UI {

// Registers a dependency property for lookup by name and as a reflection property over its typed
// accessors, so that markup and bindings reach it either way:
//   RegisterProperty(type, Sample::CountProperty(), &Sample::Count, &Sample::Count);
template <class T, class R, class C, class A, class C2>
void RegisterProperty(Runtime::TypeBuilder<T>& type, const DependencyProperty& property,
                      R (C::*get)() const, void (C2::*set)(A)) {
  type.Property(property.Name(), get, set);
}

// A read-only one: computed values such as ActualWidth.
template <class T, class R, class C>
void RegisterProperty(Runtime::TypeBuilder<T>& type, const DependencyProperty& property,
                      R (C::*get)() const) {
  type.Property(property.Name(), get);
}

}  // namespace Platform::UI
