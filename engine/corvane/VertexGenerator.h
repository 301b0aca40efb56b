#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Corvane {

// Vertices for a low-poly picture of an edge map (one byte a pixel, width × height), as x, y pairs
// in source pixels. With d = max(1, density) and s = 2d:
//   - the four corners, and each side split into floor(side / s) equal steps (at least one);
//   - min(MaxVertices − border, floor(width × height / s²)) further points, drawn from a fixed-seed
//     generator: a candidate at a uniform position is kept with probability (e + 16) / 271, where e
//     is the edge value under it, and only when no kept point lies within d of it.
// So a larger density gives fewer vertices, strong edges collect them, and a picture always gives
// the same vertices.
class VertexGenerator {
 public:
  static constexpr std::int32_t MaxVertices = 20'000;

  static std::vector<float> Generate(std::span<const std::uint8_t> edges, std::int32_t width, std::int32_t height,
                                     double density);
};

}  // namespace Corvane
