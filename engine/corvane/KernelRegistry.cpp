#include "engine/corvane/KernelRegistry.h"

#include <map>
#include <string>

#include "engine/corvane/LowPolyKernels.h"
#include "platform/runtime/GlobalSlot.h"

namespace Corvane {
namespace {

using Kernels = std::map<std::string, std::shared_ptr<const KernelDefinition>, std::less<>>;

// Copied on each registration, so that a search holds no lock while it reads. In a slot, so that a
// test that puts the slots back also takes away the kernels it registered.
Platform::Runtime::GlobalSlot<std::shared_ptr<const Kernels>> g_kernels;

std::shared_ptr<const Kernels> WithLowPoly(std::shared_ptr<const Kernels> kernels) {
  if (kernels) return kernels;
  auto made = std::make_shared<Kernels>();
  for (auto& [name, definition] : LowPolyKernels())
    made->emplace(name, std::make_shared<const KernelDefinition>(std::move(definition)));
  return made;
}

}  // namespace

bool KernelRegistry::Register(const std::string& name, KernelDefinition definition) {
  return g_kernels.With([&](std::shared_ptr<const Kernels>& kernels) {
    kernels = WithLowPoly(std::move(kernels));
    if (kernels->contains(name)) return false;
    auto grown = std::make_shared<Kernels>(*kernels);
    grown->emplace(name, std::make_shared<const KernelDefinition>(std::move(definition)));
    kernels = std::move(grown);
    return true;
  });
}

std::shared_ptr<const KernelDefinition> KernelRegistry::Find(std::string_view name) {
  const auto kernels = g_kernels.With([](std::shared_ptr<const Kernels>& kernels) {
    kernels = WithLowPoly(std::move(kernels));
    return kernels;
  });
  auto found = kernels->find(name);
  return found == kernels->end() ? nullptr : found->second;
}

}  // namespace Corvane
