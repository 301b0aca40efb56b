#pragma once

#include "platform/ui/shapes/Shape.h"

namespace Platform::UI {

class Geometry;

// A shape of any geometry, in the element's own coordinates; it asks for the space up to the
// geometry's far edges.
class Path : public Shape {
 public:
  std::shared_ptr<Geometry> Data() const;
  void Data(std::shared_ptr<Geometry> value);
  static const DependencyProperty& DataProperty();

  std::shared_ptr<Graphics::Geometry> RenderedGeometry() const override;
  // The box and the geometry, with room for miter joins reaching past the stroke's width.
  Rect DrawingBounds() const override;

 protected:
  Size MeasureOverride(Size availableSize) override;
};

}  // namespace Platform::UI
