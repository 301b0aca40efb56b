#pragma once

#include <memory>
#include <typeindex>

namespace Platform::Runtime {

// Resolves registered services (see ServiceCollection). The typed forms are what callers use.
class IServiceProvider {
 public:
  virtual ~IServiceProvider() = default;

  // The service registered under `type`, or null when there is none. With `required`, a type
  // without registration fails with an invalid-operation error naming it instead.
  virtual std::shared_ptr<void> Resolve(std::type_index type, bool required) = 0;

  // Null when `T` is not registered.
  template <class T>
  std::shared_ptr<T> GetService() {
    return std::static_pointer_cast<T>(Resolve(typeid(T), false));
  }
  // Fails when `T` is not registered.
  template <class T>
  std::shared_ptr<T> GetRequiredService() {
    return std::static_pointer_cast<T>(Resolve(typeid(T), true));
  }
};

}  // namespace Platform::Runtime
