#pragma once

#include <cstdint>

namespace Platform::Imaging {

enum class InterpolationMode {
  Linear,  // tent filter: soft, cheapest
  Cubic,   // Catmull-Rom cubic: sharper, a faint halo at hard edges
};

// The size a decoder or transcoder delivers. A zero side keeps the source's side.
struct BitmapTransform {
  std::uint32_t ScaledWidth = 0;
  std::uint32_t ScaledHeight = 0;
  InterpolationMode Interpolation = InterpolationMode::Cubic;
};

}  // namespace Platform::Imaging
