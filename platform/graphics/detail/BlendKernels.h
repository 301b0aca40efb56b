#pragma once

#include <cstdint>

#include "platform/graphics/BlendEffect.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics::detail {

// One row of `count` premultiplied BGRA pixels: `source` blended onto `backdrop`. (x, y) is the
// first pixel's place in the output, which only Dissolve's fixed noise depends on. `out` may be
// either input.
void BlendRow(BlendMode mode, const std::uint8_t* backdrop, const std::uint8_t* source,
              std::uint8_t* out, std::int32_t count, std::int32_t x, std::int32_t y);
// The plain version, one pixel at a time in double precision from the straight colours. The
// fast one (at every level of Simd.h) matches it exactly for the modes it computes in integers
// (all but the ones that divide or take roots: ColorBurn, ColorDodge, SoftLight, VividLight,
// Division and the six colour-as-a-whole modes), and within 1 level for those.
void BlendRowReference(BlendMode mode, const std::uint8_t* backdrop, const std::uint8_t* source,
                       std::uint8_t* out, std::int32_t count, std::int32_t x, std::int32_t y);

// Porter-Duff: `source` composed onto `destination`, for every mode but BoundedSourceCopy
// (which is SourceCopy inside the source's bounds and the destination elsewhere).
void CompositeRow(CompositeMode mode, const std::uint8_t* destination, const std::uint8_t* source,
                  std::uint8_t* out, std::int32_t count);
void CompositeRowReference(CompositeMode mode, const std::uint8_t* destination,
                           const std::uint8_t* source, std::uint8_t* out, std::int32_t count);

}  // namespace Platform::Graphics::detail
