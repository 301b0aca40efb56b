/*
 * Places children at the Left and Top attached to them, each at its own desired size. Children
 * have no influence on the size the canvas asks for.
 */
#include "platform/ui/layout/Canvas.h"

#include <limits>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Left and Top only make the parent arrange again, as measuring does not use them; ZIndex plays no
// part in layout here.
PLATFORM_UI_ATTACHED_PROPERTY(Canvas, double, Left, PropertyMetadata(0.0, PropertyOptions::AffectsParentArrange))
PLATFORM_UI_ATTACHED_PROPERTY(Canvas, double, Top, PropertyMetadata(0.0, PropertyOptions::AffectsParentArrange))
PLATFORM_UI_ATTACHED_PROPERTY(Canvas, int, ZIndex, PropertyMetadata(0, PropertyOptions::AffectsRender))

Size Canvas::MeasureOverride(Size) {
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  // Unlimited room lets each child report its natural size, which ArrangeOverride then uses.
  for (const auto& child : Children()) child->Measure({kUnbounded, kUnbounded});
  return {};
}

Size Canvas::ArrangeOverride(Size finalSize) {
  for (const auto& child : Children())
    child->Arrange(Rect(Point{GetLeft(*child), GetTop(*child)}, child->DesiredSize()));
  return finalSize;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Canvas) {
  using namespace Platform::UI;
  type.Base<Panel>();
  Canvas::LeftProperty();
  Canvas::TopProperty();
  Canvas::ZIndexProperty();
}
