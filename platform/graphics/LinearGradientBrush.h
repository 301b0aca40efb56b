/*
 * Describes a gradient along a line, painted with a shared collection of stops. The two points can
 * be moved after creation, while the stops are fixed for the brush's lifetime.
 */
#pragma once

#include <memory>

#include "platform/graphics/Brush.h"
#include "platform/graphics/GradientStopCollection.h"

namespace Platform::Graphics {

struct LinearGradientBrushProperties {
  PointF startPoint;
  PointF endPoint;
};

// Position 0 at the start point, 1 at the end point, constant across the line between them.
class LinearGradientBrush final : public Brush {
 public:
  // Throws GraphicsException with NullPointer when stops is null. The two points are stored as
  // given, even if they coincide.
  static std::shared_ptr<LinearGradientBrush> Create(
      const LinearGradientBrushProperties& properties,
      std::shared_ptr<const GradientStopCollection> stops, float opacity = 1);
  BrushKind Kind() const override { return BrushKind::LinearGradient; }

  PointF StartPoint() const { return properties_.startPoint; }
  void StartPoint(PointF value) { properties_.startPoint = value; }
  PointF EndPoint() const { return properties_.endPoint; }
  void EndPoint(PointF value) { properties_.endPoint = value; }
  // Never null, as the constructor checks it. The reference is to the brush's own member, so copy
  // the pointer to keep the stops longer than the brush.
  const std::shared_ptr<const GradientStopCollection>& Stops() const { return stops_; }

 private:
  LinearGradientBrush(const LinearGradientBrushProperties& properties,
                      std::shared_ptr<const GradientStopCollection> stops, float opacity);
  LinearGradientBrushProperties properties_;
  std::shared_ptr<const GradientStopCollection> stops_;
};

}  // namespace Platform::Graphics
