/*
 * Declares an ellipse given by its own centre and radii rather than by an element's size, so it
 * can serve wherever a Geometry is accepted.
 */
#pragma once

#include "platform/ui/shapes/Geometry.h"

namespace Platform::UI {

class EllipseGeometry : public Geometry {
 public:
  Point Center() const;
  void Center(Point value);
  double RadiusX() const;
  void RadiusX(double value);
  double RadiusY() const;
  void RadiusY(double value);
  static const DependencyProperty& CenterProperty();
  static const DependencyProperty& RadiusXProperty();
  static const DependencyProperty& RadiusYProperty();

  std::shared_ptr<Graphics::Geometry> ToGraphics() const override;
};

}  // namespace Platform::UI
