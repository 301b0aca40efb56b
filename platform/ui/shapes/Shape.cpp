/*
 * Holds the brushes and stroke width that shapes share, and tests hits against the geometry a
 * derived class supplies. The test uses the filled area alone, so the stroke plays no part in it.
 */
#include "platform/ui/shapes/Shape.h"

#include "platform/graphics/Geometry.h"
#include "platform/ui/media/Brush.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Both brushes start as null, so a new shape has neither fill nor stroke. Thickness also affects
// measuring, while the brushes affect only drawing.
PLATFORM_UI_PROPERTY(Shape, std::shared_ptr<Brush>, Fill, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Shape, std::shared_ptr<Brush>, Stroke, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Shape, double, StrokeThickness, PropertyMetadata(1.0, PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))

bool Shape::HitTestCore(Point local) const {
  // Checked first, so no geometry is built for a shape without a fill.
  if (!Fill()) return false;
  auto geometry = RenderedGeometry();
  return geometry && geometry->FillContainsPoint({static_cast<float>(local.X), static_cast<float>(local.Y)});
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Shape) {
  using namespace Platform::UI;
  using S = Shape;
  type.Base<FrameworkElement>();
  RegisterProperty(type, S::FillProperty(), &S::Fill, &S::Fill);
  RegisterProperty(type, S::StrokeProperty(), &S::Stroke, &S::Stroke);
  RegisterProperty(type, S::StrokeThicknessProperty(), &S::StrokeThickness, &S::StrokeThickness);
}
