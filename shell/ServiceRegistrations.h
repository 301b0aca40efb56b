#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/runtime/ServiceCollection.h"

namespace LumivaPro {

// The application's services, in the order the locator registers them, each with its lifetime.
// A service belongs to the subsystem that defines its type: that subsystem supplies the factory
// of its rows from a registration function of its own, which the program's start-up calls before
// ServiceLocator::Configure:
//
//   void LumivaPro::Analytics::ProvideServices() {
//     ServiceRegistrations::Provide<ILogService>([](Platform::Runtime::IServiceProvider&) {
//       return std::make_shared<LogService>();
//     });
//   }
//
// The shell supplies its own rows. A row that nobody supplied is not registered.
class ServiceRegistrations final {
 public:
  struct Row {
    // The service type's name without namespaces.
    std::string_view Service;
    Platform::Runtime::ServiceLifetime Lifetime;
  };

  static std::span<const Row> Table();

  // Supplies the factory of the row named like TService; fails with an argument error for a
  // type the table does not hold. A later call for the same row replaces the factory.
  template <class TService, class F>
  static void Provide(F factory) {
    Provide(typeid(TService), [factory = std::move(factory)](
                                  Platform::Runtime::ServiceCollection& services,
                                  Platform::Runtime::ServiceLifetime lifetime) {
      services.Add<TService>(lifetime, factory);
    });
  }

  static bool IsProvided(std::string_view service);

  // Adds every supplied row, in table order, but for a service the collection holds already (a
  // test's stand-in, say), which stays in force.
  static void AddTo(Platform::Runtime::ServiceCollection& services);

 private:
  using Registrar =
      std::function<void(Platform::Runtime::ServiceCollection&, Platform::Runtime::ServiceLifetime)>;
  static void Provide(std::type_index service, Registrar registrar);
};

}  // namespace LumivaPro
