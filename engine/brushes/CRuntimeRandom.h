#pragma once

#include <cstdint>

namespace Inkora {

// The engine's one `srand`/`rand` pair. The image brush's jitter table and the sketch brush's
// polygons are defined by the sequence of the Windows C runtime's generator, which glibc's rand
// does not reproduce, so every brush that seeds or draws uses this instead. State 1 at start,
// as after srand(1).
class CRuntimeRandom final {
 public:
  static constexpr std::int32_t Max = 32767;

  static void Seed(std::uint32_t seed);
  // The next value in 0 … Max.
  static std::int32_t Next();
};

}  // namespace Inkora
