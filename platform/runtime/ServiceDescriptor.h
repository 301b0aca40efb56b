#pragma once

#include <functional>
#include <memory>
#include <typeindex>

#include "platform/runtime/IDisposable.h"

namespace Platform::Runtime {

class IServiceProvider;

enum class ServiceLifetime {
  // One instance per root provider, created on first resolution in any scope.
  Singleton,
  // One instance per scope.
  Scoped,
  // A new instance per resolution.
  Transient,
};

// What a factory made: the service, pointing at its service-type part, and the same object as a
// disposable when it is one (the scope that made it disposes it).
struct CreatedService {
  std::shared_ptr<void> service;
  std::shared_ptr<IDisposable> disposable;
};

// One registration: the type callers ask for, how long an instance lives, and how to make one.
// The factory takes the provider to resolve its own dependencies from.
struct ServiceDescriptor {
  using Factory = std::function<CreatedService(IServiceProvider& provider)>;

  std::type_index ServiceType;
  ServiceLifetime Lifetime;
  Factory Create;
};

}  // namespace Platform::Runtime
