#pragma once

#include <memory>
#include <typeindex>

namespace Platform::Runtime {

// Whether a type without registration is an error (Required) or gives null (Optional).
enum class ServiceNeed { Optional, Required };

// Resolves registered services (see ServiceCollection). The typed forms are what callers use.
class IServiceProvider {
 public:
  virtual ~IServiceProvider() = default;

  // The service registered under `type`, or null when there is none. When it is required, a type
  // without registration fails with an invalid-operation error naming it instead.
  virtual std::shared_ptr<void> Resolve(std::type_index type, ServiceNeed need) = 0;

  // Null when `T` is not registered.
  template <class T>
  std::shared_ptr<T> GetService() {
    return std::static_pointer_cast<T>(Resolve(typeid(T), ServiceNeed::Optional));
  }
  // Fails when `T` is not registered.
  template <class T>
  std::shared_ptr<T> GetRequiredService() {
    return std::static_pointer_cast<T>(Resolve(typeid(T), ServiceNeed::Required));
  }
};

}  // namespace Platform::Runtime
