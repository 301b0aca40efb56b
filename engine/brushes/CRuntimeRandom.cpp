#include "engine/brushes/CRuntimeRandom.h"

#include "platform/runtime/GlobalSlot.h"

namespace Inkora {

namespace {
// In a slot, so that a test that puts the slots back leaves the sequence where it found it.
Platform::Runtime::GlobalSlot<std::uint32_t> g_state(1);
}  // namespace

void CRuntimeRandom::Seed(std::uint32_t seed) { g_state.Set(seed); }

std::int32_t CRuntimeRandom::Next() {
  return g_state.With([](std::uint32_t& state) {
    // Unsigned arithmetic wraps modulo 2^32 as the runtime's does.
    state = state * 214013u + 2531011u;
    return static_cast<std::int32_t>((state >> 16) & 0x7FFFu);
  });
}

}  // namespace Inkora
