#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Corvane {

// The Delaunay triangulation of points (x, y pairs) by Qhull: triangulated output, no random
// joggle, so the same points give the same triangles. Triangles without area are dropped; the
// rest come as counter-clockwise index triples (y down), ordered by their centroid's row, then its
// column, then their indices. Fewer than 3 points give none.
class Triangulation {
 public:
  static std::vector<std::int32_t> Delaunay(std::span<const float> points);
};

}  // namespace Corvane
