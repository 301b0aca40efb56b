/*
 * Gives brushes an opacity that starts at 1 and is marked as affecting rendering, and registers it
 * on a type derived from DependencyObject.
 */
#include "platform/ui/media/Brush.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Brush, double, Opacity, PropertyMetadata(1.0, PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Brush) {
  using namespace Platform::UI;
  type.Base<DependencyObject>();
  RegisterProperty(type, Brush::OpacityProperty(), &Brush::Opacity, &Brush::Opacity);
}
