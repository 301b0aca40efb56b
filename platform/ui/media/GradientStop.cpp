/*
 * Holds one colour and its place along a gradient, both marked as affecting rendering; a new stop
 * lies at 0, the gradient's start.
 */
#include "platform/ui/media/GradientStop.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Within the class, Color names the accessor, so the type has to be written UI::Color.
PLATFORM_UI_PROPERTY(GradientStop, UI::Color, Color, PropertyMetadata(UI::Color(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(GradientStop, double, Offset, PropertyMetadata(0.0, PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::GradientStop) {
  using namespace Platform::UI;
  type.Base<DependencyObject>();
  RegisterProperty(type, GradientStop::ColorProperty(), &GradientStop::Color, &GradientStop::Color);
  RegisterProperty(type, GradientStop::OffsetProperty(), &GradientStop::Offset, &GradientStop::Offset);
}
