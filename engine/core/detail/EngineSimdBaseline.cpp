// The engine's kernels for every processor the build targets (SSE2 on x86-64).
#include <cstdint>

#include "engine/core/detail/EngineSimd.h"

namespace Inkora::detail {
namespace {

#if defined(__SSE2__)
void PlanetRow(const planet::PixelRegion& in, const planet::RectI& out, const planet::Planet& planet,
               const planet::Placed& placed, std::uint8_t* row) {
  const planet::Turning t = planet::TurningOf(in, out, planet);
  for (std::int32_t i = 0; i < t.count; i += 4) planet::TurnFour(t, placed, i, row);
}
#endif

}  // namespace

const EngineSimdKernels& BaselineEngineKernels() {
  static const EngineSimdKernels kernels{
      .radialColumns = radial::NarrowColumns,
#if defined(__SSE2__)
      .planetRow = PlanetRow,
#endif
  };
  return kernels;
}

}  // namespace Inkora::detail
