#include "shell/ServiceLocator.h"

#include <utility>

#include "platform/runtime/Exceptions.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro {

using Platform::Runtime::ServiceProvider;

namespace {

struct Locators {
  std::mutex mutex;
  std::shared_ptr<ServiceProvider> rootServiceProvider;
  std::shared_ptr<ServiceLocator> current;
};

Locators& State() {
  static auto* state = new Locators();
  return *state;
}

}  // namespace

ServiceLocator::ServiceLocator(Private, std::shared_ptr<ServiceProvider> defaultScope)
    : defaultScope_(std::move(defaultScope)) {}

ServiceLocator::~ServiceLocator() = default;

void ServiceLocator::Configure(Platform::Runtime::ServiceCollection& serviceCollection) {
  ServiceRegistrations::AddTo(serviceCollection);
  auto root = serviceCollection.BuildServiceProvider();
  std::lock_guard lock(State().mutex);
  State().rootServiceProvider = std::move(root);
}

std::shared_ptr<ServiceLocator> ServiceLocator::Current() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.current) {
    if (!state.rootServiceProvider)
      throw Platform::Runtime::InvalidOperationException(
          "The service locator is used before it was configured.");
    state.current =
        std::make_shared<ServiceLocator>(Private{}, state.rootServiceProvider->CreateScope());
  }
  return state.current;
}

void ServiceLocator::DisposeCurrent() {
  std::shared_ptr<ServiceLocator> removed;
  {
    std::lock_guard lock(State().mutex);
    removed = std::exchange(State().current, nullptr);
  }
  if (removed) removed->Dispose();
}

std::shared_ptr<ServiceProvider> ServiceLocator::Provider() const {
  std::lock_guard lock(mutex_);
  return serviceScope_ ? serviceScope_ : defaultScope_;
}

void ServiceLocator::CreateScope() {
  auto scope = defaultScope_->CreateScope();
  std::shared_ptr<ServiceProvider> replaced;
  {
    std::lock_guard lock(mutex_);
    replaced = std::exchange(serviceScope_, std::move(scope));
  }
  // Dropping an open scope undisposed would leak what it made (the editor's drawing service).
  if (replaced) replaced->Dispose();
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
