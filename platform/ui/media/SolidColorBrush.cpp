/*
 * Defines the brush's one color property, which asks for a new render when it changes, and
 * registers both type and property for reflection.
 */
#include "platform/ui/media/SolidColorBrush.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Goes through the property setter, as any later change does.
SolidColorBrush::SolidColorBrush(UI::Color color) { Color(color); }

PLATFORM_UI_PROPERTY(SolidColorBrush, UI::Color, Color, PropertyMetadata(UI::Color(), PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::SolidColorBrush) {
  using namespace Platform::UI;
  type.Base<Brush>();
  RegisterProperty(type, SolidColorBrush::ColorProperty(), &SolidColorBrush::Color, &SolidColorBrush::Color);
}
