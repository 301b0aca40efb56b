/*
 * Hands the definitions of the engine's effects to the platform's registry from inside the
 * initializer of a function-local static.
 */
#include "engine/core/CustomEffects.h"

#include "engine/core/LutEffect.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"
#include "engine/core/SobelEffect.h"
#include "engine/core/TinyPlanetEffect.h"
#include "platform/graphics/EffectRegistry.h"

namespace Inkora {

// C++ makes threads that arrive together wait until the first has finished the initializer. Should
// a Register throw, the static stays uninitialized and the next call starts again.
void CustomEffects::Register() {
  // Every drawing context asks; build and register the definitions once per process.
  static const bool registered = [] {
    using Platform::Graphics::EffectRegistry;
    EffectRegistry::Register(TinyPlanetEffect::Definition());
    EffectRegistry::Register(SobelEffect::Definition());
    EffectRegistry::Register(RunOutEffect::Definition());
    EffectRegistry::Register(RadialStretchEffect::Definition());
    EffectRegistry::Register(LutEffect::Definition());
    return true;
  }();
  (void)registered;
}

}  // namespace Inkora
