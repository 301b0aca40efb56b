#pragma once

#include <cstdint>

#include "engine/core/detail/PlanetColumns.h"
#include "engine/core/detail/RadialColumns.h"

// The engine's kernels written for one instruction set each (EngineSimd*.cpp), chosen at run
// time by the graphics layer's active level (platform/graphics/detail/Simd.h). Every level gives
// the narrowest one's bytes.
namespace Inkora::detail {

struct EngineSimdKernels {
  // Radial stretch: columns x … end - 1 of a row.
  void (*radialColumns)(const radial::RowSetup& s, std::int32_t x, std::int32_t end, std::uint8_t* row);
#if defined(__SSE2__)
  // Tiny planet: an output row from its placed columns.
  void (*planetRow)(const Platform::Graphics::PixelRegion& in, const Platform::Graphics::RectI& out,
                    const planet::Planet& planet, const planet::Placed& placed, std::uint8_t* row);
#endif
};

const EngineSimdKernels& BaselineEngineKernels();
// The baseline's where the build target has no such instructions.
const EngineSimdKernels& Avx2EngineKernels();

// The kernels of the active level; a processor with wider vectors than AVX2 runs the AVX2 ones.
const EngineSimdKernels& EngineKernels();

}  // namespace Inkora::detail
