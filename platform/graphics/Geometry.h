#pragma once

#include <memory>

#include "platform/graphics/GeometrySink.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"

namespace Platform::Graphics {

namespace detail {
struct PathData;
struct PreparedArea;
}

// How this geometry's filled area lies against another's.
enum class GeometryRelation {
  Disjoint,
  IsContained,  // this one lies inside the other
  Contains,     // the other lies inside this one
  Overlap,
};

struct PointDescription {
  PointF point;
  PointF unitTangent;
};

inline constexpr float DefaultFlatteningTolerance = 0.25f;

// An immutable shape in DIPs. Queries flatten curves into chords no further than the tolerance
// from the curve (0 or less means the default). Open figures are filled as if closed; hollow
// figures are stroked and measured but have no area.
class Geometry : public Runtime::Object {
 public:
  FillMode GetFillMode() const;
  // Bounds of the filled figures after `worldTransform`; an empty rectangle at 0 when none.
  RectF Bounds(const Matrix3x2& worldTransform = Matrix3x2::Identity()) const;
  float ComputeLength(const Matrix3x2& worldTransform = Matrix3x2::Identity(),
                      float flatteningTolerance = DefaultFlatteningTolerance) const;
  // The point `length` along the outline (clamped to it) and the unit tangent there. An empty
  // geometry answers the origin with tangent (1, 0).
  PointDescription ComputePointAtLength(float length,
                                        const Matrix3x2& worldTransform = Matrix3x2::Identity(),
                                        float flatteningTolerance = DefaultFlatteningTolerance) const;
  GeometryRelation CompareWithGeometry(const Geometry& other,
                                       const Matrix3x2& otherTransform = Matrix3x2::Identity(),
                                       float flatteningTolerance = DefaultFlatteningTolerance) const;

  // The figures; a path geometry that is still open fails with WrongState.
  // Whether `point` lies in the filled area under the geometry's fill mode (hollow figures fill
  // nothing; open filled figures fill as if closed).
  bool FillContainsPoint(PointF point, const Matrix3x2& worldTransform = Matrix3x2::Identity(),
                         float flatteningTolerance = DefaultFlatteningTolerance) const;
  // Writes the fill mode and every figure into an open sink, without closing it.
  void Stream(GeometrySink& sink) const;

  virtual const detail::PathData& Path() const;

  ~Geometry() override;

 protected:
  Geometry();
  explicit Geometry(detail::PathData path);

  std::unique_ptr<detail::PathData> path_;
};

// A geometry's filled area flattened once, to be compared with many others: Meets(other) answers
// other.CompareWithGeometry(geometry, identity, tolerance) != Disjoint without flattening and
// measuring this one again for each.
class FilledArea final {
 public:
  explicit FilledArea(const Geometry& geometry, float flatteningTolerance = DefaultFlatteningTolerance);
  bool Meets(const Geometry& other) const;

 private:
  std::shared_ptr<const detail::PreparedArea> area_;
};

}  // namespace Platform::Graphics
