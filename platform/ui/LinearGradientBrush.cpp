/*
 * Defines the two end points of a linear gradient as dependency properties and registers the
 * brush, naming its stop list as the content property.
 */
#include "platform/ui/LinearGradientBrush.h"

#include "platform/ui/GradientStop.h"
#include "platform/ui/ContentPropertyAttribute.h"
#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

// The defaults run from corner to opposite corner; as fractions, on a 200x100 area the line ends
// at (200, 100).
PLATFORM_UI_PROPERTY(LinearGradientBrush, Point, StartPoint, PropertyMetadata(Point{0, 0}, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(LinearGradientBrush, Point, EndPoint, PropertyMetadata(Point{1, 1}, PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::LinearGradientBrush) {
  using namespace Platform::UI;
  using L = LinearGradientBrush;
  type.Base<Brush>().Attribute(ContentPropertyAttribute("GradientStops"));
  RegisterProperty(type, L::StartPointProperty(), &L::StartPoint, &L::StartPoint);
  RegisterProperty(type, L::EndPointProperty(), &L::EndPoint, &L::EndPoint);
}
