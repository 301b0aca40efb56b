#pragma once

#include <memory>
#include <mutex>

#include "platform/runtime/IDisposable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/ServiceProvider.h"

namespace LumivaPro {

// The process-wide entry to the container. Services resolve from the current scope when one is
// open (the editor opens one per visit), else from the default scope, which lives as long as the
// locator. Singletons come from the root whichever scope asks.
class ServiceLocator final : public Platform::Runtime::Object, public Platform::Runtime::IDisposable {
  struct Private {};

 public:
  // The one key the locator is kept under.
  static constexpr int CurrentViewId = 2147483647;

  ServiceLocator(Private, std::shared_ptr<Platform::Runtime::ServiceProvider> defaultScope);
  ~ServiceLocator() override;

  // Adds the application's registrations (ServiceRegistrations) to `serviceCollection`, leaving
  // the services it holds already as they are, and builds the root provider from it. Run once at
  // start-up, before anything resolves; a later run serves the locators created after it.
  static void Configure(Platform::Runtime::ServiceCollection& serviceCollection);

  // Created on first use; fails with an invalid-operation error before Configure.
  static std::shared_ptr<ServiceLocator> Current();

  // Forgets the current locator and disposes it; the next Current makes a new one.
  static void DisposeCurrent();

  // Required: an unregistered type fails. Otherwise it gives null.
  template <class T>
  std::shared_ptr<T> GetService(bool isRequired = true) {
    return std::static_pointer_cast<T>(Provider()->Resolve(
        typeid(T), isRequired ? Platform::Runtime::ServiceNeed::Required : Platform::Runtime::ServiceNeed::Optional));
  }

  // Opens a new scope, makes it current and gives it back: it belongs to its caller. A scope
  // that was current stays alive, since the page that made it may still be drawing with it.
  std::shared_ptr<Platform::Runtime::ServiceProvider> CreateScope();
  // Disposes `scope` alone; the current scope is cleared only while it is still that one.
  void DisposeScope(const std::shared_ptr<Platform::Runtime::ServiceProvider>& scope);
  // Disposes the current scope, if any; resolution goes back to the default scope.
  void DisposeCurrentScope();
  // Disposes the current scope, if any.
  void Dispose() override;

 private:
  std::shared_ptr<Platform::Runtime::ServiceProvider> Provider() const;

  const std::shared_ptr<Platform::Runtime::ServiceProvider> defaultScope_;
  mutable std::mutex mutex_;
  std::shared_ptr<Platform::Runtime::ServiceProvider> serviceScope_;
};

}  // namespace LumivaPro
