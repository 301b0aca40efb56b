#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Corvane {

// One colour per triangle (6 floats each, source pixels) of a BGRA premultiplied picture, as
// 4 bytes A, R, G, B straight: per channel, the lower median ((n − 1) / 2 in sorted order) of the
// straight colours of the pixels whose centres lie inside the triangle; the pixel under the
// centroid when none does. A centre on an edge belongs to the triangle on its right (spans are
// half-open), so neighbours share no pixel. A triangle without area gets 0.
class MedianColors {
 public:
  static std::vector<std::uint8_t> Compute(std::span<const std::uint8_t> pixels, std::int32_t width,
                                           std::int32_t height, std::span<const float> triangles);
};

}  // namespace Corvane
