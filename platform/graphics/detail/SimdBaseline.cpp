// The vector kernels for every processor the build targets (SSE2 on x86-64).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/SimdKernels.h"

#define LUMIVA_SIMD_BYTES 16
#define LUMIVA_SIMD_NS baseline
#include "platform/graphics/detail/SimdKernels.inc"

namespace Platform::Graphics::detail {

const SimdKernels& BaselineKernels() { return baseline::Table(); }

}  // namespace Platform::Graphics::detail
