/*
 * Defines Amount as a dependency property that starts at 0 and affects rendering, and registers
 * the brush with the type system as a kind of Brush.
 */
#include "platform/ui/media/BackdropBlurBrush.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(BackdropBlurBrush, double, Amount, PropertyMetadata(0.0, PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::BackdropBlurBrush) {
  using namespace Platform::UI;
  type.Base<Brush>();
  RegisterProperty(type, BackdropBlurBrush::AmountProperty(), &BackdropBlurBrush::Amount, &BackdropBlurBrush::Amount);
}
