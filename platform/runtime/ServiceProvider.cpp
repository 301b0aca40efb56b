/*
 * Resolves services from a constant registry that a root and its scopes share. Resolve finds the
 * registration and picks the provider that owns the instance; Obtain then works under that
 * provider's lock, giving a kept instance or running the factory and recording what it made.
 * Factories call back into the provider for their dependencies, so Obtain nests on one thread, and
 * a thread-local stack of running creations turns a cycle into an error. Dispose closes the
 * provider under the lock, then disposes outside it.
 */
#include "platform/runtime/ServiceProvider.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

namespace Platform::Runtime {

// An index into `descriptors` is a registration's identity: the providers' instance maps and the
// creation guard are keyed on it, so the list must not change once built.
struct ServiceProvider::Registry {
  explicit Registry(std::vector<ServiceDescriptor> list) : descriptors(std::move(list)) {
    // Later entries overwrite earlier ones: registering A, B, A leaves A at index 2 and B at index
    // 1.
    for (std::size_t i = 0; i < descriptors.size(); ++i)
      byType.insert_or_assign(descriptors[i].ServiceType, i);
  }

  std::optional<std::size_t> Find(std::type_index type) const {
    auto found = byType.find(type);
    if (found == byType.end()) return std::nullopt;
    return found->second;
  }

  std::vector<ServiceDescriptor> descriptors;
  std::unordered_map<std::type_index, std::size_t> byType;
};

namespace {

// The registrations being created on this thread, so that a cycle fails instead of recursing
// until the stack runs out.
class CreationGuard {
 public:
  // The registry's address is part of the entry, so equal indexes of unrelated roots do not clash.
  // Scopes share their root's registry, so a cycle that runs through a new scope is caught too.
  CreationGuard(const void* registry, std::size_t index, std::type_index type)
      : entry_(registry, index) {
    // The check comes before the push: when a constructor throws, the destructor does not run and
    // nothing would pop the entry.
    if (std::find(Stack().begin(), Stack().end(), entry_) != Stack().end())
      throw InvalidOperationException("A circular dependency was detected for the service of type '" +
                                      Type::NameOf(type) + "'.");
    Stack().push_back(entry_);
  }
  ~CreationGuard() { Stack().pop_back(); }
  CreationGuard(const CreationGuard&) = delete;
  CreationGuard& operator=(const CreationGuard&) = delete;

 private:
  using Entry = std::pair<const void*, std::size_t>;
  static std::vector<Entry>& Stack() {
    thread_local std::vector<Entry> stack;
    return stack;
  }
  Entry entry_;
};

[[noreturn]] void ThrowNotRegistered(std::type_index type) {
  throw InvalidOperationException("No service for type '" + Type::NameOf(type) +
                                  "' has been registered.");
}

}  // namespace

ServiceProvider::ServiceProvider(Private, std::shared_ptr<const Registry> registry,
                                 std::shared_ptr<ServiceProvider> root)
    : registry_(std::move(registry)), root_(std::move(root)) {}

// Destruction only releases references; disposing the created objects takes a call to Dispose.
ServiceProvider::~ServiceProvider() = default;

std::shared_ptr<ServiceProvider> ServiceProvider::CreateRoot(
    std::vector<ServiceDescriptor> descriptors) {
  return std::make_shared<ServiceProvider>(
      Private{}, std::make_shared<const Registry>(std::move(descriptors)), nullptr);
}

std::shared_ptr<ServiceProvider> ServiceProvider::CreateScope() {
  // Scopes hang directly off the root, however deep the calls nest, and each keeps the root alive.
  auto root = root_ ? root_ : std::static_pointer_cast<ServiceProvider>(shared_from_this());
  {
    std::lock_guard lock(root->mutex_);
    if (root->disposed_) throw ObjectDisposedException("IServiceProvider");
  }
  return std::make_shared<ServiceProvider>(Private{}, registry_, std::move(root));
}

std::shared_ptr<void> ServiceProvider::Resolve(std::type_index type, ServiceNeed need) {
  const bool required = need == ServiceNeed::Required;
  auto index = registry_->Find(type);
  if (!index) {
    if (required) ThrowNotRegistered(type);
    return nullptr;
  }
  std::shared_ptr<void> service;
  switch (registry_->descriptors[*index].Lifetime) {
    // Obtain hands the factory the provider it runs on, here the root, so a scoped service that a
    // singleton depends on is the root's instance and not the asking scope's.
    case ServiceLifetime::Singleton: service = Root().Obtain(*index, Instances::Kept); break;
    case ServiceLifetime::Scoped: service = Obtain(*index, Instances::Kept); break;
    case ServiceLifetime::Transient: service = Obtain(*index, Instances::Fresh); break;
  }
  // A null from a kept registration is stored like any other instance, so the factory is not run
  // again and later required requests fail here too.
  if (!service && required)
    throw InvalidOperationException("The factory of the service of type '" + Type::NameOf(type) +
                                    "' made none.");
  return service;
}

std::shared_ptr<void> ServiceProvider::Obtain(std::size_t index, Instances instances) {
  const bool keep = instances == Instances::Kept;
  const auto& descriptor = registry_->descriptors[index];
  // Held while the factory runs, so a second thread asking for the same kept service waits and
  // then finds the first one's instance.
  std::lock_guard lock(mutex_);
  if (disposed_) throw ObjectDisposedException("IServiceProvider");
  if (keep) {
    if (auto found = instances_.find(index); found != instances_.end()) return found->second;
  }
  CreatedService made;
  {
    CreationGuard guard(registry_.get(), index, descriptor.ServiceType);
    // Nested calls may change both containers, so no iterator is held across this one.
    // Dependencies created here are recorded before the service itself, and they stay recorded if
    // the factory then throws.
    made = descriptor.Create(*this);
  }
  if (keep) instances_.emplace(index, made.service);
  if (made.disposable) disposables_.push_back(std::move(made.disposable));
  return std::move(made.service);
}

void ServiceProvider::Dispose() {
  // Both containers are emptied into locals so that disposal runs without the lock; `instances`
  // keeps the kept objects alive until it is over. A resolution attempted meanwhile fails as
  // disposed.
  std::vector<std::shared_ptr<IDisposable>> created;
  std::unordered_map<std::size_t, std::shared_ptr<void>> instances;
  {
    std::lock_guard lock(mutex_);
    if (disposed_) return;
    disposed_ = true;
    created.swap(disposables_);
    instances.swap(instances_);
  }
  std::exception_ptr first;
  // Creation order puts dependencies first: if B's factory resolved a new A, the list is A, B, and
  // B is disposed while A is still usable.
  for (auto it = created.rbegin(); it != created.rend(); ++it) {
    try {
      (*it)->Dispose();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace Platform::Runtime
