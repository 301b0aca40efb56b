/*
 * Draws whatever geometry Data holds, without scaling it to the element. The same geometry
 * supplies the measured size, the drawing bounds and the outline; without one, the size is empty
 * and the outline null.
 */
#include "platform/ui/shapes/Path.h"

#include <algorithm>

#include "platform/graphics/Geometry.h"
#include "platform/ui/shapes/Geometry.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Path, std::shared_ptr<Geometry>, Data, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))

Size Path::MeasureOverride(Size) {
  auto data = Data();
  if (!data) return {};
  auto bounds = data->Bounds();
  // Space is counted from the origin: a figure from x 10 to 60 asks for 60, not 50. One lying
  // wholly at negative coordinates asks for 0.
  return {std::max(0.0, bounds.Right()), std::max(0.0, bounds.Bottom())};
}

Rect Path::DrawingBounds() const {
  Rect box = UIElement::DrawingBounds();
  if (auto data = Data()) {
    Rect bounds = data->Bounds();
    // The union is taken by edges, because the geometry may start left of or above the box.
    double left = std::min(box.Left(), bounds.Left()), top = std::min(box.Top(), bounds.Top());
    box = {left, top, std::max(box.Right(), bounds.Right()) - left, std::max(box.Bottom(), bounds.Bottom()) - top};
  }
  // A miter reaches up to its limit (10) times half the stroke's width from the corner; the
  // renderer's overhang adds the width itself.
  double miter = Stroke() ? 4 * StrokeThickness() : 0;
  // A thickness of 2 moves each edge out by 8, so width and height grow by 16.
  return {box.X - miter, box.Y - miter, box.Width + 2 * miter, box.Height + 2 * miter};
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
