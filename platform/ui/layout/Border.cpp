/*
 * Lays out a single child inside a border and padding and decides which points of the element take
 * hits. The child is kept as the one visual child, with no separate field. Measure and arrange
 * subtract the same frame, so the child is placed by the rule it was measured with. The
 * registration at the end exposes the properties to the type system, with Child as the content
 * property.
 */
#include "platform/ui/layout/Border.h"

#include "platform/ui/media/Brush.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// The options say what a change invalidates: brushes and corner radius only redraw, Padding
// measures again, and BorderThickness does both because it takes up room and is drawn.
PLATFORM_UI_PROPERTY(Border, std::shared_ptr<Brush>, Background, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Border, std::shared_ptr<Brush>, BorderBrush, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Border, Thickness, BorderThickness, PropertyMetadata(Thickness(), PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Border, Thickness, Padding, PropertyMetadata(Thickness(), PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(Border, UI::CornerRadius, CornerRadius, PropertyMetadata(UI::CornerRadius(), PropertyOptions::AffectsRender))

std::shared_ptr<UIElement> Border::Child() const {
  return VisualChildren().empty() ? nullptr : VisualChildren().front();
}

void Border::Child(std::shared_ptr<UIElement> child) {
  VerifyAccess();
  auto previous = Child();
  if (child == previous) return;
  // Checked before the old child is removed, so a refused element leaves the border as it was.
  if (child) CheckCanAdopt(*child);
  if (previous) {
    RemoveLogicalChild(*previous);
    RemoveVisualChild(*previous);
  }
  if (child) {
    AddLogicalChild(*child);
    // The pointer is moved last, since the calls above still use the child.
    InsertVisualChild(0, std::move(child));
  }
}

Size Border::MeasureOverride(Size availableSize) {
  // With a border of 1 and padding of 4 on each side, a width of 100 offers the child 90, and a
  // child wanting 30 makes the border ask for 40. Without a child the frame alone is the size.
  Thickness frame = BorderThickness() + Padding();
  auto child = Child();
  if (!child) return Inflate(Size(), frame);
  child->Measure(Deflate(availableSize, frame));
  return Inflate(child->DesiredSize(), frame);
}

Size Border::ArrangeOverride(Size finalSize) {
  if (auto child = Child()) child->Arrange(Deflate(Rect(Point(), finalSize), BorderThickness() + Padding()));
  return finalSize;
}

bool Border::HitTestCore(Point local) const {
  if (Background()) return true;
  if (!BorderBrush()) return false;
  // Only the frame takes hits here. The comparisons are strict, so a point exactly on the inner
  // edge belongs to the frame. When the border leaves no inside, the whole element is frame.
  Rect inside = Deflate(Rect(Point(), RenderSize()), BorderThickness());
  return inside.IsEmpty() || !(local.X > inside.Left() && local.X < inside.Right() && local.Y > inside.Top() &&
                               local.Y < inside.Bottom());
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Border) {
  using namespace Platform::UI;
  using B = Border;
  type.Base<FrameworkElement>().Attribute(ContentPropertyAttribute("Child"));
  type.Property("Child", &B::Child, &B::Child);
  RegisterProperty(type, B::BackgroundProperty(), &B::Background, &B::Background);
  RegisterProperty(type, B::BorderBrushProperty(), &B::BorderBrush, &B::BorderBrush);
  RegisterProperty(type, B::BorderThicknessProperty(), &B::BorderThickness, &B::BorderThickness);
  RegisterProperty(type, B::PaddingProperty(), &B::Padding, &B::Padding);
  RegisterProperty(type, B::CornerRadiusProperty(), &B::CornerRadius, &B::CornerRadius);
}
