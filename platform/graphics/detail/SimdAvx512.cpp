// The vector kernels for processors with AVX-512 (F, BW, DQ and VL); chosen at run time (Simd.h).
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
#pragma GCC target("avx2,fma,avx512f,avx512bw,avx512dq,avx512vl")
#define LUMIVA_SIMD_AVX512
#define LUMIVA_SIMD_BYTES 64
#define LUMIVA_SIMD_NS avx512
#include "platform/graphics/detail/SimdKernels.inc"
#endif

namespace Platform::Graphics::detail {

const SimdKernels& Avx512Kernels() {
#if defined(__x86_64__)
  return avx512::Table();
#else
  return BaselineKernels();
#endif
}

}  // namespace Platform::Graphics::detail
