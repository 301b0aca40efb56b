// The vector kernels for processors with AVX2 and FMA; chosen at run time (Simd.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/SimdKernels.h"

#if defined(__x86_64__)
#pragma GCC target("avx2,fma")
#define LUMIVA_SIMD_AVX2
#define LUMIVA_SIMD_BYTES 32
#define LUMIVA_SIMD_NS avx2
#include "platform/graphics/detail/SimdKernels.inc"
#endif

namespace Platform::Graphics::detail {

const SimdKernels& Avx2Kernels() {
#if defined(__x86_64__)
  return avx2::Table();
#else
  return BaselineKernels();
#endif
}

}  // namespace Platform::Graphics::detail
