#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/Types.h"

namespace Platform::Graphics::detail {

// Pixels of one or four 8-bit channels; `bits` points at pixel (rect.left, rect.top).
struct Plane {
  const std::uint8_t* bits = nullptr;
  std::size_t stride = 0;
  RectI rect;
};
struct MutablePlane {
  std::uint8_t* bits = nullptr;
  std::size_t stride = 0;
  RectI rect;
};

// What the blur sees beyond the input: transparent, or the input's nearest edge pixel.
enum class BlurEdges { Transparent, Clamp };

// How far a blur of `sigma` pixels makes the output grow on each side (3 sigma); 0 for no blur.
std::int32_t GaussianReach(float sigma);
// Where each line's recursion starts. Whole: at the input's ends, so that any part of the
// output is the same part of the whole output, byte for byte; a part costs the whole input's
// rows. Windowed: 5 sigma before and after the output, which the recursion has forgotten to
// 2e-4 of a level, for callers that redo small parts of a large input and accept a level.
enum class BlurLines { Whole, Windowed };

// Gaussian blur of `in` (transparent outside its rect, or clamped to it) into every pixel of
// `out`, with standard deviations in pixels along x and y. Constant work per pixel whatever the
// sigma: a fourth-order recursive filter each way along each axis, in single precision.
// `channels` is 1 or 4; four channels stay premultiplied. Rows are spread over RenderThreads.
void GaussianBlur(const Plane& in, const MutablePlane& out, int channels, float sigmaX,
                  float sigmaY, BlurEdges edges, BlurLines lines);

// The exact sampled Gaussian (to 4 sigma, in double), the reference the fast blur stays within
// 1 level of.
void GaussianBlurReference(const Plane& in, const MutablePlane& out, int channels, float sigmaX,
                           float sigmaY, BlurEdges edges);

}  // namespace Platform::Graphics::detail
