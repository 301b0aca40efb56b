#include "engine/corvane/KernelRegistry.h"

#include <mutex>

#include "engine/corvane/LowPolyKernels.h"

namespace Corvane {
namespace {

struct Registry {
  Registry() {
    for (auto& [name, definition] : LowPolyKernels())
      kernels.emplace(name, std::make_shared<const KernelDefinition>(std::move(definition)));
  }
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const KernelDefinition>, std::less<>> kernels;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

bool KernelRegistry::Register(const std::string& name, KernelDefinition definition) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.kernels.emplace(name, std::make_shared<const KernelDefinition>(std::move(definition))).second;
}

std::shared_ptr<const KernelDefinition> KernelRegistry::Find(std::string_view name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.kernels.find(name);
  return found == registry.kernels.end() ? nullptr : found->second;
}

}  // namespace Corvane
