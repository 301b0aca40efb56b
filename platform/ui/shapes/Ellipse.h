#pragma once

#include "platform/ui/shapes/Shape.h"

namespace Platform::UI {

// The ellipse inscribed in the element's size.
class Ellipse : public Shape {
 public:
  std::shared_ptr<Graphics::Geometry> RenderedGeometry() const override;

 protected:
  Size MeasureOverride(Size availableSize) override;
};

}  // namespace Platform::UI
