#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/BlendEffect.h"
#include "platform/graphics/ColorMatrix.h"
#include "platform/graphics/Types.h"
#include "platform/graphics/detail/BlurPlan.h"
#include "platform/graphics/detail/Simd.h"
#include "platform/graphics/detail/VignetteKernels.h"

namespace Platform::Graphics::detail {

using BlendRowKernel = void (*)(const std::uint8_t* backdrop, const std::uint8_t* source, std::uint8_t* out,
                                std::int32_t count, std::int32_t x, std::uint32_t rowKey);
using CompositeRowKernel = void (*)(const std::uint8_t* destination, const std::uint8_t* source,
                                    std::uint8_t* out, std::int32_t count);

// The vector kernels of one instruction set: written once (the Simd*.inc files) and compiled
// for each level. The callers (BlendKernels.cpp, ColorKernels.cpp, BlurKernels.cpp) describe
// what they compute.
struct SimdKernels {
  // By BlendMode; `rowKey` is Dissolve's noise for the row.
  std::array<BlendRowKernel, BlendModeCount> blendRows;
  // By CompositeMode.
  std::array<CompositeRowKernel, 12> compositeRows;
  void (*colorMatrixSpan)(const std::uint8_t* src, std::uint8_t* dst, std::int32_t count, const ColorMatrix& m);
  // The blur's row pass into `mid` and its column pass from it.
  void (*blurRows)(const Plane& in, int channels, const RectI& out, const BlurRecursion& kx, BlurSpan span,
                   const BlurIntermediate& mid, BlurEdges edges);
  void (*blurColumns)(const BlurIntermediate& mid, const MutablePlane& out, int channels, const BlurRecursion& ky,
                      BlurSpan span, BlurEdges edges);
  // The sharpen's inner pixels of a row (SharpenKernels.h); returns how many it did from the
  // first, the rest being the caller's.
  std::int32_t (*sharpenSpan)(const std::uint8_t* const (&rows)[3], std::uint8_t* out, std::int32_t count,
                              float amount, float threshold);
  // The vignette over a row's pixels at offset v, uu holding each one's u² (VignetteKernels.h);
  // returns how many it did from the first.
  std::int32_t (*vignetteSpan)(const std::uint8_t* src, std::uint8_t* dst, const double* uu, std::int32_t count,
                               double v, const VignetteShape& shape);
};

const SimdKernels& BaselineKernels();
// These fall back to the baseline kernels where the build target has no such instructions.
const SimdKernels& Avx2Kernels();
const SimdKernels& Avx512Kernels();

// The kernels of the active level.
const SimdKernels& Kernels();

}  // namespace Platform::Graphics::detail
