#pragma once

#include <cstdint>

namespace Inkora {

// One drawing command of a vector shape as the shape keeps it, in the shape's own units: 1 begins
// a filled figure at (x, y), 2 a line to (x, y), 3 a cubic through (x, y) and (x1, y1) to
// (x2, y2), 4 a quadratic through (x, y) to (x1, y1), 5 ends the figure closed, −256 open; other
// codes add nothing. A file's shape holds a great many of these, so they are plain values kept
// side by side, not objects of their own.
struct SVGPathCommand {
  static constexpr std::int32_t BeginFigure = 1;
  static constexpr std::int32_t Line = 2;
  static constexpr std::int32_t Cubic = 3;
  static constexpr std::int32_t Quadratic = 4;
  static constexpr std::int32_t EndClosed = 5;
  static constexpr std::int32_t EndOpen = -256;

  std::int32_t command = 0;
  float x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  friend bool operator==(const SVGPathCommand&, const SVGPathCommand&) = default;
};

}  // namespace Inkora
