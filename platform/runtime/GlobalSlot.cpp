/*
 * Keeps one saver per registered slot; SaveAll calls them to capture the present values, and
 * Restore later writes those back.
 */
#include "platform/runtime/GlobalSlot.h"

namespace Platform::Runtime {

namespace {
struct Registry {
  std::mutex mutex;
  std::vector<std::function<std::function<void()>()>> savers;
};

// Never destroyed: slots defined at namespace scope register while the process starts.
Registry& TheRegistry() {
  static auto* registry = new Registry();
  return *registry;
}
}  // namespace

void GlobalSlots::Register(std::function<std::function<void()>()> save) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.savers.push_back(std::move(save));
}

GlobalSlots::Saved GlobalSlots::SaveAll() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  Saved saved;
  saved.restorers_.reserve(registry.savers.size());
  // Each saver locks its own slot while the registry lock is held.
  for (const auto& save : registry.savers) saved.restorers_.push_back(save());
  return saved;
}

void GlobalSlots::Saved::Restore() const {
  // Runs in registration order; slots registered after SaveAll are left alone.
  for (const auto& restore : restorers_) restore();
}

}  // namespace Platform::Runtime
