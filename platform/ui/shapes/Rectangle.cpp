/*
 * Builds a rounded rectangle over the element's rendered size from two corner radii. Measuring
 * asks for no space, so the size comes from layout, and the radii are read again on each request.
 */
#include "platform/ui/shapes/Rectangle.h"

#include <algorithm>

#include "platform/graphics/RoundedRectangleGeometry.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Zero radii, the default, give square corners. A change to a radius redraws without measuring
// again, since the size does not depend on it.
PLATFORM_UI_PROPERTY(Rectangle, double, RadiusX, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Rectangle, double, RadiusY, PropertyMetadata(0.0, PropertyOptions::AffectsRender))

Size Rectangle::MeasureOverride(Size) { return {}; }

std::shared_ptr<Graphics::Geometry> Rectangle::RenderedGeometry() const {
  auto size = RenderSize();
  // The rectangle starts at the element's own origin, and a negative radius counts as 0.
  Graphics::RoundedRect rounded{{0, 0, static_cast<float>(size.Width), static_cast<float>(size.Height)},
                                static_cast<float>(std::max(0.0, RadiusX())),
                                static_cast<float>(std::max(0.0, RadiusY()))};
  return Graphics::RoundedRectangleGeometry::Create(rounded);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Rectangle) {
  using namespace Platform::UI;
  type.Base<Shape>();
  RegisterProperty(type, Rectangle::RadiusXProperty(), &Rectangle::RadiusX, &Rectangle::RadiusX);
  RegisterProperty(type, Rectangle::RadiusYProperty(), &Rectangle::RadiusY, &Rectangle::RadiusY);
}
