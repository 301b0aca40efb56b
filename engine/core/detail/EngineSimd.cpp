/*
 * Turns the graphics layer's active SIMD level into one of two kernel tables, asking again on each
 * call.
 */
#include "engine/core/detail/EngineSimd.h"

#include "platform/graphics/detail/Simd.h"

namespace Inkora::detail {

const EngineSimdKernels& EngineKernels() {
  namespace gd = Platform::Graphics::detail;
  switch (gd::ActiveSimdLevel()) {
    case gd::SimdLevel::Avx512:
    case gd::SimdLevel::Avx2: return Avx2EngineKernels();
    // Leaves the switch, so a level without a case also ends at the baseline table.
    case gd::SimdLevel::Baseline: break;
  }
  return BaselineEngineKernels();
}

}  // namespace Inkora::detail
