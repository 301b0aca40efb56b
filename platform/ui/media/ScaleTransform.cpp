/*
 * Turns two scales and a centre into a scaling matrix, worked out anew at each Value call.
 */
#include "platform/ui/media/ScaleTransform.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Scales start at 1, which changes nothing; 0 would flatten the picture. With CenterX 10 and
// ScaleX 2, x = 15 goes to 10 + 5 * 2 = 20, while 10 stays.
PLATFORM_UI_PROPERTY(ScaleTransform, double, ScaleX, PropertyMetadata(1.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(ScaleTransform, double, ScaleY, PropertyMetadata(1.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(ScaleTransform, double, CenterX, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(ScaleTransform, double, CenterY, PropertyMetadata(0.0, PropertyOptions::AffectsRender))

Matrix ScaleTransform::Value() const { return Matrix::Scaling(ScaleX(), ScaleY(), CenterX(), CenterY()); }

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ScaleTransform) {
  using namespace Platform::UI;
  type.Base<Transform>();
  // Each property defined above is tied to its accessors here; a new one needs its own line.
  RegisterProperty(type, ScaleTransform::ScaleXProperty(), &ScaleTransform::ScaleX, &ScaleTransform::ScaleX);
  RegisterProperty(type, ScaleTransform::ScaleYProperty(), &ScaleTransform::ScaleY, &ScaleTransform::ScaleY);
  RegisterProperty(type, ScaleTransform::CenterXProperty(), &ScaleTransform::CenterX, &ScaleTransform::CenterX);
  RegisterProperty(type, ScaleTransform::CenterYProperty(), &ScaleTransform::CenterY, &ScaleTransform::CenterY);
}
