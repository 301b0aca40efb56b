#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/GeometrySink.h"
#include "platform/graphics/PathGeometry.h"

namespace Platform::Graphics {

// SVG path data (a path's "d"): moves, lines, cubic and quadratic curves, elliptic arcs and
// closes, held in absolute coordinates. Text is read as SVG renders it: up to the segment before
// the first error, so malformed data keeps what came before the fault.
class SvgPathData {
 public:
  enum class Command : std::uint8_t { MoveTo, LineTo, CubicTo, QuadraticTo, ArcTo, Close };

  SvgPathData() = default;
  // Reads every command of the SVG grammar, relative and shorthand forms and implicit repeats
  // included; numbers with the invariant culture. At most SvgLimits::ListItems segments.
  static SvgPathData Parse(std::string_view text);

  // Appends one command, in absolute coordinates, for figures built in code.
  void MoveTo(PointF point);
  void LineTo(PointF point);
  void CubicTo(PointF control1, PointF control2, PointF end);
  void Close();

  bool IsEmpty() const { return commands_.empty(); }
  // False when reading stopped at an error.
  bool IsComplete() const { return complete_; }
  // Where reading stopped at an error (a byte offset into the text); the text's length otherwise.
  std::size_t ErrorOffset() const { return errorOffset_; }
  const std::vector<Command>& Commands() const { return commands_; }

  // Absolute commands in SVG's syntax, numbers exact.
  std::string ToString() const;

  // Every subpath a filled figure; arcs become cubic curves.
  std::shared_ptr<PathGeometry> CreatePathGeometry(FillMode fillMode) const;
  // Writes the figures into an open sink, without setting its fill mode or closing it.
  void Stream(GeometrySink& sink) const;

 private:
  std::vector<Command> commands_;
  // Each command's numbers in order: 2 for a move or line, 6 for a cubic, 4 for a quadratic,
  // 7 for an arc (radii, rotation in degrees, large-arc and sweep flags as 0 or 1, end point).
  std::vector<float> values_;
  bool complete_ = true;
  std::size_t errorOffset_ = 0;
};

}  // namespace Platform::Graphics
