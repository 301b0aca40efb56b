#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/detail/BlurKernels.h"

namespace Platform::Graphics::detail {

// What the blur's vector kernels (SimdBlur.inc) share with the code that sets them up
// (BlurKernels.cpp).

// Columns are blurred in strips this many values wide: one cache line of 16-bit values.
inline constexpr int kBlurStripLanes = 32;
// Values between the two passes keep 7 fraction bits in 16-bit lanes.
inline constexpr float kBlurFraction = 128;

// The Gaussian as a recursive filter along one axis: each output is causal + anticausal, both
// sums of two second-order sections,
//   causal:     y[n] = a x[n] + b x[n − 1] + c y[n − 1] + d y[n − 2]
//   anticausal: y[n] = e x[n + 1] + f x[n + 2] + c y[n + 1] + d y[n + 2]
// Inactive: no blur, the values are only scaled by `scale`.
struct BlurRecursion {
  bool active = false;
  float scale = 1;
  float a[2], b[2], c[2], d[2], e[2], f[2];
  // Each section's response to a constant 1, to start a line as if it went on before.
  float causalGain[2], anticausalGain[2];
};

// The samples a line is read over, [first, last).
struct BlurSpan {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// The blur between the two passes, kept strip by strip (each strip one cache line of every
// row) so that the column pass reads memory in order.
struct BlurIntermediate {
  std::int16_t* values = nullptr;
  std::int32_t top = 0;     // first row held
  std::int32_t bottom = 0;  // past the last
  std::size_t rowValues = 0;
  std::size_t Strips() const { return (rowValues + kBlurStripLanes - 1) / kBlurStripLanes; }
  std::int16_t* Strip(std::size_t strip, std::int32_t y) const {
    return values + (strip * std::size_t(bottom - top) + std::size_t(y - top)) * kBlurStripLanes;
  }
};

// Floats the calling thread keeps between calls (`which` is 0 or 1): a fresh buffer would cost a
// page fault every 4 KiB.
float* BlurScratch(int which, std::size_t floats);

}  // namespace Platform::Graphics::detail
