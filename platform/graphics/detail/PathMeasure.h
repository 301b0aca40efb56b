#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics::detail {

// A path flattened into chords, each vertex remembering the curve and parameter it came from, so
// that lengths come from the chords and points and tangents from the curves themselves.
class PathMeasure {
 public:
  struct Vertex {
    PointF point;
    double distance;  // along the figure, from its start
    std::uint32_t segment;
    float t;
  };
  struct Figure {
    std::vector<Cubic> segments;  // lines as straight cubics
    std::vector<Vertex> vertices;
    double start = 0;  // distance of the figure's start along the whole path
    bool filled = true;
    bool closed = false;
    double Length() const { return vertices.empty() ? 0 : vertices.back().distance; }
  };

  // Whether open figures are measured as they stand or as if closed (an area's outline).
  enum class OpenFigures { AsTheyAre, Closed };
  PathMeasure(const PathData& path, float tolerance, OpenFigures openFigures);

  // Lengths are summed from chords, which fall short of the curve; chords ten times finer than
  // the tolerance asked for keep the shortfall of a whole circle within it.
  static float MeasuringTolerance(float tolerance) { return tolerance * 0.1f; }
  // Appends a segment to a figure whose first vertex is in place, flattened within `tolerance`.
  static void Append(Figure& figure, const Cubic& segment, float tolerance);
  // The point at `local` (within 0 … the figure's length) along one figure and the unit tangent
  // there; `hint` is a vertex index at or before the answer, to search from.
  static void PointOn(const Figure& figure, double local, PointF& point, PointF& tangent,
                      std::size_t hint = 1);

  double Length() const { return length_; }
  const std::vector<Figure>& Figures() const { return figures_; }
  // The point at `distance` along the path (clamped to the path) and the unit tangent there.
  void PointAt(double distance, PointF& point, PointF& tangent) const;

 private:
  std::vector<Figure> figures_;
  double length_ = 0;
};

}  // namespace Platform::Graphics::detail
