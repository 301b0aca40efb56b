#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace Platform::Runtime {

template <class T>
struct TypeRegistration;

// Grants a class's type registration (platform/runtime/TypeBuilder.h) access to its non-public
// members; place it inside the class body of a type that registers private fields or methods.
#define PLATFORM_REFLECTION_ACCESS \
  template <class> \
  friend struct ::Platform::Runtime::TypeRegistration

// Base of every reference type: shared ownership, weak references and run-time type identity.
// Interfaces are plain abstract classes and do not derive from Object.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  virtual ~Object();

  // The class name without namespace unless a class says otherwise.
  virtual std::string ToString() const;
};

// Demangled, fully qualified name of a C++ type.
std::string DemangledName(const std::type_info& type);

}  // namespace Platform::Runtime
