#pragma once

#include <memory>

#include "platform/ui/media/Brush.h"
#include "platform/ui/shapes/DrawingCollection.h"
#include "platform/ui/media/GradientStop.h"
#include "platform/ui/core/Point.h"

namespace Platform::UI {

// A gradient along the line from StartPoint to EndPoint, in fractions of the painted area.
class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush() = default;

  DrawingCollection<GradientStop>& GradientStops() noexcept { return stops_; }
  const DrawingCollection<GradientStop>& GradientStops() const noexcept { return stops_; }

  Point StartPoint() const;
  void StartPoint(Point value);
  Point EndPoint() const;
  void EndPoint(Point value);
  static const DependencyProperty& StartPointProperty();
  static const DependencyProperty& EndPointProperty();

 private:
  DrawingCollection<GradientStop> stops_{*this};
};

}  // namespace Platform::UI
