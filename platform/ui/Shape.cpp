/*
 * Implements what shapes share: the fill and stroke properties, the bounds they draw in and their
 * hit test. The outline itself comes from the derived class through RenderedGeometry.
 */
#include "platform/ui/Shape.h"

#include "platform/graphics/Geometry.h"
#include "platform/ui/Brush.h"
#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

// A new brush only redraws the shape, while a new stroke thickness also measures it again.
PLATFORM_UI_PROPERTY(Shape, std::shared_ptr<Brush>, Fill, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Shape, std::shared_ptr<Brush>, Stroke, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Shape, double, StrokeThickness, PropertyMetadata(1.0, PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))

Rect Shape::Inflated(const Rect& rect, double by) {
  // A rect at 10,10 of 100 × 50 inflated by 2 becomes 8,8 of 104 × 54.
  return {rect.X - by, rect.Y - by, rect.Width + 2 * by, rect.Height + 2 * by};
}

// StrokeThickness defaults to 1, so it counts only once a Stroke brush is set.
Rect Shape::DrawingBounds() const {
  // Corners of a box or a curve reach out by at most the stroke's width.
  return Stroke() ? Inflated(UIElement::DrawingBounds(), StrokeThickness()) : UIElement::DrawingBounds();
}

bool Shape::HitTestCore(Point local) const {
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
