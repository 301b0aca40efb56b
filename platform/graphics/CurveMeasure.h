#pragma once

#include <cstddef>
#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics {

namespace detail {
struct CurveFigure;
}

// One open figure of cubic Béziers, measured as a path geometry holding it measures itself
// (ComputeLength, ComputePointAtLength), that grows by appended segments: a stroke in progress
// flattens each segment once instead of the whole curve at every query. Distances are doubles.
class CurveMeasure final {
 public:
  explicit CurveMeasure(float flatteningTolerance = DefaultFlatteningTolerance);
  ~CurveMeasure();
  CurveMeasure(CurveMeasure&&) noexcept;
  CurveMeasure& operator=(CurveMeasure&&) noexcept;

  // Empties the figure and begins it at `point`.
  void Begin(PointF point);
  // A cubic from the current end; fails with WrongState before Begin.
  void AddBezier(PointF control1, PointF control2, PointF end);
  bool HasBegun() const;
  std::size_t SegmentCount() const;
  double Length() const;
  // The point `distance` along the figure (clamped to it) and the unit tangent there. Queries at
  // growing distances are answered from where the previous one ended.
  PointDescription PointAtLength(double distance) const;

 private:
  std::unique_ptr<detail::CurveFigure> figure_;
  float tolerance_;
};

}  // namespace Platform::Graphics
