#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/IDisposable.h"
#include "platform/runtime/IServiceProvider.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/ServiceDescriptor.h"

namespace Platform::Runtime {

// A root provider (ServiceCollection::BuildServiceProvider) or one of its scopes (CreateScope).
// Singletons live in the root whichever scope asks; scoped services once per scope (the root
// counts as a scope of its own); transients are new at every resolution. A provider disposes,
// newest first, the disposable objects it created itself, so a scope never disposes a singleton.
// Safe to use from any thread.
class ServiceProvider final : public Object, public IServiceProvider, public IDisposable {
  struct Registry;
  struct Private {};

 public:
  ServiceProvider(Private, std::shared_ptr<const Registry> registry,
                  std::shared_ptr<ServiceProvider> root);
  ~ServiceProvider() override;

  static std::shared_ptr<ServiceProvider> CreateRoot(std::vector<ServiceDescriptor> descriptors);

  // A new scope of the root, also when called on a scope.
  std::shared_ptr<ServiceProvider> CreateScope();
  bool IsRoot() const noexcept { return root_ == nullptr; }

  // Fails with an object-disposed error once this provider (or, for a singleton, the root) is
  // disposed. A failing factory's error reaches the caller and nothing is kept.
  std::shared_ptr<void> Resolve(std::type_index type, ServiceNeed need) override;

  // Every disposable is disposed even when one fails; the first failure is rethrown after.
  void Dispose() override;

 private:
  ServiceProvider& Root() noexcept { return root_ ? *root_ : *this; }
  // Kept: the instance made first is given again; Fresh: each call makes one.
  enum class Instances { Kept, Fresh };
  std::shared_ptr<void> Obtain(std::size_t index, Instances instances);

  std::shared_ptr<const Registry> registry_;
  std::shared_ptr<ServiceProvider> root_;
  // Recursive: a factory resolves its dependencies from the provider that is running it.
  std::recursive_mutex mutex_;
  bool disposed_ = false;
  std::unordered_map<std::size_t, std::shared_ptr<void>> instances_;
  std::vector<std::shared_ptr<IDisposable>> disposables_;
};

}  // namespace Platform::Runtime
