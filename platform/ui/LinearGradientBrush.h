#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Brush.h"
#include "platform/ui/Point.h"

namespace Platform::UI {

class GradientStop;

// A gradient along the line from StartPoint to EndPoint, in fractions of the painted area.
class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush() = default;

  std::vector<std::shared_ptr<GradientStop>>& GradientStops() noexcept { return stops_; }
  const std::vector<std::shared_ptr<GradientStop>>& GradientStops() const noexcept { return stops_; }

  Point StartPoint() const;
  void StartPoint(Point value);
  Point EndPoint() const;
  void EndPoint(Point value);
  static const DependencyProperty& StartPointProperty();
  static const DependencyProperty& EndPointProperty();

 private:
  std::vector<std::shared_ptr<GradientStop>> stops_;
};

}  // namespace Platform::UI
