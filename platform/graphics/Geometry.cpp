/*
 * Answers queries on an outline of lines and cubic curves: its bounds, length, points along it,
 * what it contains and how it lies against another. A query takes the figures from the virtual
 * Path(), not from path_, so a derived class can control access to them; it then applies any
 * transform and settles the tolerance. The point test walks the edges here, while measuring and
 * comparing areas are left to the detail helpers.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/GeometryRelations.h"
#include "platform/graphics/detail/PathData.h"
#include "platform/graphics/detail/PathMeasure.h"

namespace Platform::Graphics {
namespace {

// Written as !(requested > 0) so that NaN also falls back to the default. Tiny values are raised
// to 0.001, which limits how finely a curve can be split: 0.0001 gives 0.001, and -1 gives 0.25.
float Tolerance(float requested) {
  if (!(requested > 0) || !std::isfinite(requested)) return DefaultFlatteningTolerance;
  return std::max(requested, 1e-3f);
}

detail::PathData Placed(const detail::PathData& path, const Matrix3x2& transform) {
  if (!transform.IsFinite()) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Transform is not finite");
  }
  return transform.IsIdentity() ? path : path.Transformed(transform);
}

}  // namespace

Geometry::Geometry() : path_(std::make_unique<detail::PathData>()) {}
Geometry::Geometry(detail::PathData path)
    : path_(std::make_unique<detail::PathData>(std::move(path))) {
  path_->CheckFinite();
}
// Defined here, where PathData is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Geometry::~Geometry() = default;

void Geometry::Stream(GeometrySink& sink) const {
  const detail::PathData& path = Path();
  sink.SetFillMode(path.fillMode);
  for (const detail::PathFigure& f : path.figures) {
    sink.BeginFigure(f.points[0], f.filled ? FigureBegin::Filled : FigureBegin::Hollow);
    // Point 0 began the figure. A line uses one further point and a curve three, so a line
    // followed by a curve reads point 1, then points 2 to 4.
    std::size_t i = 1;
    for (detail::SegmentKind kind : f.segments) {
      if (kind == detail::SegmentKind::Line) {
        sink.AddLine(f.points[i++]);
      } else {
        sink.AddBezier({f.points[i], f.points[i + 1], f.points[i + 2]});
        i += 3;
      }
    }
    sink.EndFigure(f.closed ? FigureEnd::Closed : FigureEnd::Open);
  }
}

bool Geometry::FillContainsPoint(PointF point, const Matrix3x2& worldTransform, float flatteningTolerance) const {
  const detail::PathData path = Placed(Path(), worldTransform);
  const float tolerance = Tolerance(flatteningTolerance);
  int winding = 0;
  // Crossing number of each edge against the ray from `point` to the right.
  auto edge = [&](PointF a, PointF b) {
    // An edge counts only when its ends fall on different sides, with an end level with the point
    // grouped with the smaller y. A vertex the outline passes straight through is thus counted
    // once, and horizontal edges drop out, which keeps the division below from dividing by zero.
    if ((a.y <= point.y) == (b.y <= point.y)) return;
    const double t = (static_cast<double>(point.y) - a.y) / (static_cast<double>(b.y) - a.y);
    const double x = a.x + t * (static_cast<double>(b.x) - a.x);
    // For the point (1, 5), an edge from (4, 0) to (4, 10) gives t = 0.5 and x = 4, to the right,
    // and adds 1; the reverse edge subtracts 1.
    if (x > point.x) winding += b.y > a.y ? 1 : -1;
  };
  for (const detail::PathFigure& f : path.figures) {
    if (!f.filled || f.points.empty()) continue;
    PointF last = f.points[0];
    std::size_t i = 1;
    for (detail::SegmentKind kind : f.segments) {
      if (kind == detail::SegmentKind::Line) {
        edge(last, f.points[i]);
        last = f.points[i++];
        continue;
      }
      const detail::Cubic c{last, f.points[i], f.points[i + 1], f.points[i + 2]};
      const std::uint32_t steps = std::max<std::uint32_t>(1, detail::CubicFlatteningSteps(c, tolerance));
      for (std::uint32_t step = 1; step <= steps; ++step) {
        // The last step takes the curve's exact end point, so rounding leaves no gap before the
        // next segment.
        const PointF next = step == steps ? c[3] : detail::CubicPoint(c, static_cast<double>(step) / steps);
        edge(last, next);
        last = next;
      }
      i += 3;
    }
    // Closes the figure whether or not it is marked closed. If the last point is already the
    // first, the edge has no height and adds nothing.
    edge(last, f.points[0]);
  }
  // Each crossing changes the sum by one either way, so its parity is that of the crossing count.
  // Comparing with zero matters because -1 % 2 is -1.
  return path.fillMode == FillMode::Winding ? winding != 0 : (winding % 2) != 0;
}

const detail::PathData& Geometry::Path() const { return *path_; }

FillMode Geometry::GetFillMode() const { return Path().fillMode; }

RectF Geometry::Bounds(const Matrix3x2& worldTransform) const {
  bool found = false;
  const RectF bounds = Placed(Path(), worldTransform).FilledBounds(found);
  return found ? bounds : RectF{};
}

float Geometry::ComputeLength(const Matrix3x2& worldTransform, float flatteningTolerance) const {
  const detail::PathMeasure measure(Placed(Path(), worldTransform),
                                    detail::PathMeasure::MeasuringTolerance(Tolerance(flatteningTolerance)),
                                    detail::PathMeasure::OpenFigures::AsTheyAre);
  return static_cast<float>(measure.Length());
}

// The outline is placed and measured anew on every call, so walking along a path point by point
// repeats that work each time.
PointDescription Geometry::ComputePointAtLength(float length, const Matrix3x2& worldTransform,
                                                float flatteningTolerance) const {
  const detail::PathMeasure measure(Placed(Path(), worldTransform),
                                    detail::PathMeasure::MeasuringTolerance(Tolerance(flatteningTolerance)),
                                    detail::PathMeasure::OpenFigures::AsTheyAre);
  PointDescription result;
  measure.PointAt(length, result.point, result.unitTangent);
  return result;
}

GeometryRelation Geometry::CompareWithGeometry(const Geometry& other,
                                               const Matrix3x2& otherTransform,
                                               float flatteningTolerance) const {
  // Only the other geometry is transformed, so the comparison takes place in this one's own space.
  return detail::Relate(Path(), Placed(other.Path(), otherTransform),
                        Tolerance(flatteningTolerance));
}

FilledArea::FilledArea(const Geometry& geometry, float flatteningTolerance)
    : area_(detail::PrepareArea(geometry.Path(), Tolerance(flatteningTolerance))) {}

// The other geometry comes first, as the one being related to the prepared area, and is taken
// untransformed. The tolerance was fixed when the area was prepared.
bool FilledArea::Meets(const Geometry& other) const { return detail::Meets(other.Path(), *area_); }

}  // namespace Platform::Graphics
