#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/corvane/SessionWrapper.h"

namespace Corvane::Testing {

// Premultiplied BGRA rows of width × 4 bytes, pixel (x, y) given by `color` as {b, g, r, a}.
struct Picture {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};
Picture Paint(std::int32_t width, std::int32_t height,
              const std::function<std::array<std::uint8_t, 4>(std::int32_t x, std::int32_t y)>& color);
// Smooth colours with a few hard shapes on them, opaque.
Picture Photo(std::int32_t width, std::int32_t height);
// A simple edge map of it: the larger luma step to the right or below, doubled, as BGRA grey.
Picture Edges(const Picture& picture);

// The packaged low-poly graph.
std::string PackagedGraph();

void Load(SessionWrapper& session, const std::string& graph);

struct LowPoly {
  std::vector<float> triangles;       // "trinagles"
  std::vector<std::uint8_t> colours;  // "medianColor"
};
// Runs the packaged graph over `picture` at `density`, as the triangle brushes do.
LowPoly RunLowPoly(const Picture& picture, int density);

}  // namespace Corvane::Testing
