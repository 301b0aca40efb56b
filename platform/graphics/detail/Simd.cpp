/*
 * Finds the widest vector level the processor runs, applies an optional cap and hands out the
 * matching kernel table. The processor is asked once, while the cap is read at each Kernels()
 * call, so a change shows from the next call on.
 */
#include "platform/graphics/detail/Simd.h"

#include <algorithm>
#include <atomic>

#include "platform/graphics/detail/SimdKernels.h"

namespace Platform::Graphics::detail {
namespace {

SimdLevel Detect() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  // The 512-bit kernels use byte and word lanes too, hence BW.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")) {
    return SimdLevel::Avx512;
  }
  // SimdAvx2.cpp is compiled for both features, so AVX2 alone is not enough.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return SimdLevel::Avx2;
#endif
  return SimdLevel::Baseline;
}

std::atomic<int> limit{static_cast<int>(SimdLevel::Avx512)};

}  // namespace

SimdLevel SupportedSimdLevel() {
  static const SimdLevel supported = Detect();
  return supported;
}

SimdLevel ActiveSimdLevel() {
  // The cap can only lower the level, which relies on SimdLevel running from narrowest to widest.
  return static_cast<SimdLevel>(std::min(static_cast<int>(SupportedSimdLevel()), limit.load(std::memory_order_relaxed)));
}

void LimitSimdLevel(std::optional<SimdLevel> most) {
  limit = static_cast<int>(most.value_or(SimdLevel::Avx512));
}

const SimdKernels& Kernels() {
  switch (ActiveSimdLevel()) {
    case SimdLevel::Avx512: return Avx512Kernels();
    case SimdLevel::Avx2: return Avx2Kernels();
    case SimdLevel::Baseline: break;
  }
  return BaselineKernels();
}

}  // namespace Platform::Graphics::detail
