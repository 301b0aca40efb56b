#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "platform/runtime/TypeBuilder.h"

namespace Platform::Runtime {

// Describes the public field `field` of T as a read-only property named `name`: bindings read
// properties only, so a record whose fields a list shows describes them this way.
template <class T, class F, class C>
  requires(!std::is_function_v<F> && std::is_base_of_v<C, T>)
void FieldAsProperty(TypeBuilder<T>& type, std::string name, F C::*field) {
  type.template ComputedProperty<std::remove_cv_t<F>>(
      std::move(name), [field](const Object& target) { return dynamic_cast<const T&>(target).*field; });
}

}  // namespace Platform::Runtime
