#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/graphics/PixelRegion.h"
#include "platform/graphics/Types.h"

// Rectangle rules of the two stretching effects.
namespace Inkora::detail {

// How far the stretching effects may reach beyond the picture on the left and on the right.
inline constexpr std::int32_t StretchMarginPixels = 450;

// Input 0's rectangle widened by the margin on both sides, each edge kept inside the 32-bit range;
// a rectangle with no width stays as it is.
inline Platform::Graphics::RectI StretchedOutputRect(std::span<const Platform::Graphics::RectI> inputs,
                                                     std::span<const float>, const Platform::Graphics::EffectScale&) {
  Platform::Graphics::RectI r = inputs.empty() ? Platform::Graphics::RectI{} : inputs[0];
  if (r.left < r.right) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    r.left = static_cast<std::int32_t>(std::max(lo, std::int64_t{r.left} - StretchMarginPixels));
    r.right = static_cast<std::int32_t>(std::min(hi, std::int64_t{r.right} + StretchMarginPixels));
  }
  return r;
}

// Kernels that may read anywhere in the picture ask for all of it, whatever part is drawn.
inline Platform::Graphics::RectI WholeInput(std::uint32_t, const Platform::Graphics::RectI&,
                                            const Platform::Graphics::RectI& inputBounds, std::span<const float>,
                                            const Platform::Graphics::EffectScale&) {
  return inputBounds;
}

}  // namespace Inkora::detail
