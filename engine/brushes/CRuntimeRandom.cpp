#include "engine/brushes/CRuntimeRandom.h"

namespace Inkora {

std::uint32_t CRuntimeRandom::state_ = 1;

void CRuntimeRandom::Seed(std::uint32_t seed) { state_ = seed; }

std::int32_t CRuntimeRandom::Next() {
  // Unsigned arithmetic wraps modulo 2^32 as the runtime's does.
  state_ = state_ * 214013u + 2531011u;
  return static_cast<std::int32_t>((state_ >> 16) & 0x7FFFu);
}

}  // namespace Inkora
