#pragma once

#include <memory>

#include "platform/graphics/CustomEffect.h"
#include "platform/graphics/EffectDefinition.h"
#include "platform/graphics/EffectId.h"

namespace Platform::Graphics {

// The kinds of effect that are created by id, process-wide. The colour-splash effect is there
// from the start; the engine registers its own kernels when it sets up its drawing context.
// Safe from any thread.
class EffectRegistry {
 public:
  // Registers a kind under its id; registering an id again replaces the earlier definition for
  // effects created afterwards. Fails with InvalidArgument for a definition CustomEffect refuses.
  static void Register(std::shared_ptr<const EffectDefinition> definition);
  static bool IsRegistered(const EffectId& id);
  // A new effect of that kind; fails with EffectNotRegistered for an unknown id.
  static std::shared_ptr<CustomEffect> Create(const EffectId& id);
};

}  // namespace Platform::Graphics
