#include "platform/graphics/Geometry.h"

#include <cmath>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/GeometryRelations.h"
#include "platform/graphics/detail/PathData.h"
#include "platform/graphics/detail/PathMeasure.h"

namespace Platform::Graphics {
namespace {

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
Geometry::~Geometry() = default;

const detail::PathData& Geometry::Path() const { return *path_; }

FillMode Geometry::GetFillMode() const { return Path().fillMode; }

RectF Geometry::Bounds(const Matrix3x2& worldTransform) const {
  bool found = false;
  const RectF bounds = Placed(Path(), worldTransform).FilledBounds(found);
  return found ? bounds : RectF{};
}

float Geometry::ComputeLength(const Matrix3x2& worldTransform, float flatteningTolerance) const {
  const detail::PathMeasure measure(Placed(Path(), worldTransform),
                                    detail::PathMeasure::MeasuringTolerance(Tolerance(flatteningTolerance)), false);
  return static_cast<float>(measure.Length());
}

PointDescription Geometry::ComputePointAtLength(float length, const Matrix3x2& worldTransform,
                                                float flatteningTolerance) const {
  const detail::PathMeasure measure(Placed(Path(), worldTransform),
                                    detail::PathMeasure::MeasuringTolerance(Tolerance(flatteningTolerance)), false);
  PointDescription result;
  measure.PointAt(length, result.point, result.unitTangent);
  return result;
}

GeometryRelation Geometry::CompareWithGeometry(const Geometry& other,
                                               const Matrix3x2& otherTransform,
                                               float flatteningTolerance) const {
  return detail::Relate(Path(), Placed(other.Path(), otherTransform),
                        Tolerance(flatteningTolerance));
}

}  // namespace Platform::Graphics
