/*
 * Draws a shape from the geometry in Data, which supplies the measured size, the drawing bounds
 * and the outline to render. Without Data the size is empty and the outline null.
 */
#include "platform/ui/Path.h"

#include <algorithm>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Path, std::shared_ptr<Geometry>, Data, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))

Size Path::MeasureOverride(Size) {
  auto data = Data();
  if (!data) return {};
  auto bounds = data->Bounds();
  // Measures from the origin to the far edges, not the geometry's own width: bounds from 10 to 50
  // need 50. A geometry wholly on the negative side needs 0.
  return {std::max(0.0, bounds.Right()), std::max(0.0, bounds.Bottom())};
}

Rect Path::DrawingBounds() const {
  Rect box = UIElement::DrawingBounds();
  if (auto data = Data()) {
    Rect bounds = data->Bounds();
    // Left and top are worked out first because the next line overwrites box while using them. A
    // box of 0..100 joined with bounds of -10..50 starts at -10 and is 110 wide.
    double left = std::min(box.Left(), bounds.Left()), top = std::min(box.Top(), bounds.Top());
    box = {left, top, std::max(box.Right(), bounds.Right()) - left, std::max(box.Bottom(), bounds.Bottom()) - top};
  }
  // A miter reaches up to its limit (10) times half the stroke's width from the corner.
  return Stroke() ? Inflated(box, 5 * StrokeThickness()) : box;
}

std::shared_ptr<Graphics::Geometry> Path::RenderedGeometry() const {
  auto data = Data();
  return data ? data->ToGraphics() : nullptr;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Path) {
  using namespace Platform::UI;
  type.Base<Shape>();
  RegisterProperty(type, Path::DataProperty(), &Path::Data, &Path::Data);
}
