#pragma once

#include <span>

#include "platform/graphics/Types.h"

namespace Platform::Graphics {

// Which areas of a self-intersecting or nested path are inside.
enum class FillMode { Alternate, Winding };

enum class FigureBegin { Filled, Hollow };  // a hollow figure is stroked, never filled
enum class FigureEnd { Open, Closed };

struct BezierSegment {
  PointF point1;
  PointF point2;
  PointF point3;
};

struct QuadraticBezierSegment {
  PointF point1;
  PointF point2;
};

// Receives a path figure by figure. Path geometries are filled through one; glyph outlines and
// SVG path data are written into one.
class GeometrySink {
 public:
  virtual ~GeometrySink() = default;

  virtual void SetFillMode(FillMode mode) = 0;
  virtual void BeginFigure(PointF start, FigureBegin begin) = 0;
  virtual void AddLine(PointF point) = 0;
  virtual void AddBezier(const BezierSegment& bezier) = 0;
  virtual void AddQuadraticBezier(const QuadraticBezierSegment& bezier) = 0;
  virtual void EndFigure(FigureEnd end) = 0;
  virtual void Close() = 0;

  void AddLines(std::span<const PointF> points) {
    for (const PointF& p : points) AddLine(p);
  }
};

}  // namespace Platform::Graphics
