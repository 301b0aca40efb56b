#pragma once

#include "platform/ui/shapes/Shape.h"

namespace Platform::UI {

// A rectangle filling the element's size, with rounded corners of RadiusX by RadiusY.
class Rectangle : public Shape {
 public:
  double RadiusX() const;
  void RadiusX(double value);
  double RadiusY() const;
  void RadiusY(double value);
  static const DependencyProperty& RadiusXProperty();
  static const DependencyProperty& RadiusYProperty();

  std::shared_ptr<Graphics::Geometry> RenderedGeometry() const override;

 protected:
  Size MeasureOverride(Size availableSize) override;
};

}  // namespace Platform::UI
