/*
 * Keeps one process-wide table from effect id to a shared constant definition and builds effects
 * from it. The mutex covers the table alone: a new definition is tried out before the lock is
 * taken, and an effect is built after it is released.
 */
#include "platform/graphics/EffectRegistry.h"

#include <mutex>
#include <unordered_map>

#include "platform/graphics/ColorSplashEffect.h"
#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<EffectId, std::shared_ptr<const EffectDefinition>> kinds;

  Registry() { kinds[ColorSplashEffect::Id] = ColorSplashEffect::Definition(); }
};

// Built on first use; the language runs this initialisation once even when threads race to it, so
// the built-in kind is in place before any lookup.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void EffectRegistry::Register(std::shared_ptr<const EffectDefinition> definition) {
  // A trial effect checks the definition before it is taken.
  CustomEffect::Create(definition);
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.kinds[definition->id] = std::move(definition);
}

bool EffectRegistry::IsRegistered(const EffectId& id) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.kinds.contains(id);
}

std::shared_ptr<CustomEffect> EffectRegistry::Create(const EffectId& id) {
  std::shared_ptr<const EffectDefinition> definition;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.kinds.find(id);
    if (it == r.kinds.end()) {
      throw GraphicsException(ErrorCode::EffectNotRegistered, "No effect is registered as " + id.ToString());
    }
    // Sharing ownership keeps the definition alive if another thread replaces the entry once the
    // lock is released.
    definition = it->second;
  }
  return CustomEffect::Create(std::move(definition));
}

}  // namespace Platform::Graphics
