#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/GeometrySink.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics::detail {

enum class SegmentKind : std::uint8_t { Line, Cubic };

struct PathFigure {
  std::vector<PointF> points;         // points[0] is the start
  std::vector<SegmentKind> segments;  // a line takes one further point, a cubic three
  bool filled = true;
  bool closed = false;
  // Where a dash pattern stands at the start, in user units: a figure cut out of a longer one
  // goes on with the pattern where the cut left it.
  double dashStart = 0;
};

// The one form every geometry takes: figures of lines and cubic Béziers (quadratics are raised
// to cubics exactly).
struct PathData {
  FillMode fillMode = FillMode::Alternate;
  std::vector<PathFigure> figures;

  static PathData Of(const RectF& rect);
  static PathData Of(const Ellipse& ellipse);
  static PathData Of(const RoundedRect& rounded);

  PathData Transformed(const Matrix3x2& transform) const;
  bool IsEmpty() const { return figures.empty(); }
  // Fails with InvalidArgument when a point is infinite or not a number.
  void CheckFinite() const;
  void AddRectangle(const RectF& rect);
  void AddEllipse(const Ellipse& ellipse);
  void AddRoundedRectangle(const RoundedRect& rounded);
  // Exact bounds of the filled figures (hollow figures have none); `found` is false for none.
  RectF FilledBounds(bool& found) const;
  // Bounds of every figure's control points, a cheap cover for strokes.
  RectF ControlBounds(bool& found) const;
};

using Cubic = std::array<PointF, 4>;

PointF CubicPoint(const Cubic& c, double t);
PointF CubicDerivative(const Cubic& c, double t);
// Segments that approximate the cubic with chords no further than `tolerance` from it.
std::uint32_t CubicFlatteningSteps(const Cubic& c, float tolerance);

}  // namespace Platform::Graphics::detail
