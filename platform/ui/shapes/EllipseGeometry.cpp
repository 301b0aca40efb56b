/*
 * Keeps an ellipse's centre and two radii as dependency properties and builds a graphics-layer
 * ellipse from their current values on each request. All three are marked as affecting rendering,
 * and all start at zero or a default point.
 */
#include "platform/ui/shapes/EllipseGeometry.h"

#include "platform/graphics/EllipseGeometry.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(EllipseGeometry, Point, Center, PropertyMetadata(Point(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(EllipseGeometry, double, RadiusX, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(EllipseGeometry, double, RadiusY, PropertyMetadata(0.0, PropertyOptions::AffectsRender))

std::shared_ptr<Graphics::Geometry> EllipseGeometry::ToGraphics() const {
  auto c = Center();
  // The properties hold doubles and the graphics layer takes floats, so precision is narrowed
  // here.
  return Graphics::EllipseGeometry::Create({{static_cast<float>(c.X), static_cast<float>(c.Y)},
                                            static_cast<float>(RadiusX()), static_cast<float>(RadiusY())});
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::EllipseGeometry) {
  using namespace Platform::UI;
  using E = EllipseGeometry;
  type.Base<Geometry>();
  // The same name is passed twice because the getter and the setter are overloads.
  RegisterProperty(type, E::CenterProperty(), &E::Center, &E::Center);
  RegisterProperty(type, E::RadiusXProperty(), &E::RadiusX, &E::RadiusX);
  RegisterProperty(type, E::RadiusYProperty(), &E::RadiusY, &E::RadiusY);
}
