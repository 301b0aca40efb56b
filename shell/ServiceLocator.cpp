#include "shell/ServiceLocator.h"

#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro {

using Platform::Runtime::ServiceProvider;

namespace {

struct Locators {
  std::shared_ptr<ServiceProvider> rootServiceProvider;
  std::shared_ptr<ServiceLocator> current;
};

// Never destroyed: services may still be in use on pool threads while statics are torn down at
// exit. Made while the process starts, so that every test that puts the slots back finds it.
Platform::Runtime::GlobalSlot<Locators>& g_locators = *new Platform::Runtime::GlobalSlot<Locators>();

}  // namespace

ServiceLocator::ServiceLocator(Private, std::shared_ptr<ServiceProvider> defaultScope)
    : defaultScope_(std::move(defaultScope)) {}

ServiceLocator::~ServiceLocator() = default;

void ServiceLocator::Configure(Platform::Runtime::ServiceCollection& serviceCollection) {
  ServiceRegistrations::AddTo(serviceCollection);
  auto root = serviceCollection.BuildServiceProvider();
  g_locators.With([&](Locators& state) { state.rootServiceProvider = std::move(root); });
}

std::shared_ptr<ServiceLocator> ServiceLocator::Current() {
  return g_locators.With([](Locators& state) {
    if (!state.current) {
      if (!state.rootServiceProvider)
        throw Platform::Runtime::InvalidOperationException(
            "The service locator is used before it was configured.");
      state.current =
          std::make_shared<ServiceLocator>(Private{}, state.rootServiceProvider->CreateScope());
    }
    return state.current;
  });
}

void ServiceLocator::DisposeCurrent() {
  const auto removed =
      g_locators.With([](Locators& state) { return std::exchange(state.current, nullptr); });
  if (removed) removed->Dispose();
}

std::shared_ptr<ServiceProvider> ServiceLocator::Provider() const {
  std::lock_guard lock(mutex_);
  return serviceScope_ ? serviceScope_ : defaultScope_;
}

std::shared_ptr<ServiceProvider> ServiceLocator::CreateScope() {
  auto scope = defaultScope_->CreateScope();
  std::lock_guard lock(mutex_);
  serviceScope_ = scope;
  return scope;
}

void ServiceLocator::DisposeScope(const std::shared_ptr<ServiceProvider>& scope) {
  if (!scope || scope == defaultScope_) return;
  {
    std::lock_guard lock(mutex_);
    if (serviceScope_ == scope) serviceScope_ = nullptr;
  }
  scope->Dispose();
}

void ServiceLocator::DisposeCurrentScope() {
  std::shared_ptr<ServiceProvider> scope;
  {
    std::lock_guard lock(mutex_);
    scope = std::exchange(serviceScope_, nullptr);
  }
  if (scope) scope->Dispose();
}

void ServiceLocator::Dispose() {
  // The scope stays current, disposed: a locator is disposed only once it is no longer Current.
  if (auto scope = Provider(); scope != defaultScope_) scope->Dispose();
}

}  // namespace LumivaPro
