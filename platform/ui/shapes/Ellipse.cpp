/*
 * Builds an ellipse from the element's rendered size each time its geometry is requested.
 */
#include "platform/ui/shapes/Ellipse.h"

#include "platform/graphics/EllipseGeometry.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Asks for no space of its own.
Size Ellipse::MeasureOverride(Size) { return {}; }

std::shared_ptr<Graphics::Geometry> Ellipse::RenderedGeometry() const {
  auto size = RenderSize();
  // A size of 100 by 40 gives centre (50, 20) and radii 50 and 20.
  float rx = static_cast<float>(size.Width / 2), ry = static_cast<float>(size.Height / 2);
  return Graphics::EllipseGeometry::Create({{rx, ry}, rx, ry});
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Ellipse) { type.Base<Platform::UI::Shape>(); }
