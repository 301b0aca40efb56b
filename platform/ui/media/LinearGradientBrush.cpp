/*
 * Gives a brush the two ends of its gradient line; by default it runs from one corner of the
 * painted area, (0, 0), to the opposite one, (1, 1).
 */
#include "platform/ui/media/LinearGradientBrush.h"

#include "platform/ui/media/GradientStop.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(LinearGradientBrush, Point, StartPoint, PropertyMetadata(Point{0, 0}, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(LinearGradientBrush, Point, EndPoint, PropertyMetadata(Point{1, 1}, PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::LinearGradientBrush) {
  using namespace Platform::UI;
  using L = LinearGradientBrush;
  // Names the stops as the content property. The name is plain text, so renaming GradientStops
  // means changing it here too.
  type.Base<Brush>().Attribute(ContentPropertyAttribute("GradientStops"));
  RegisterProperty(type, L::StartPointProperty(), &L::StartPoint, &L::StartPoint);
  RegisterProperty(type, L::EndPointProperty(), &L::EndPoint, &L::EndPoint);
}
