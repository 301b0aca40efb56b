/*
 * Turns an angle and a centre into a rotation matrix, worked out anew at each Value call. The
 * three properties start at 0, so a new transform turns nothing, and each is marked as affecting
 * rendering.
 */
#include "platform/ui/media/RotateTransform.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// With y pointing down, 90 degrees about (10, 0) takes (20, 0) to (10, 10).
PLATFORM_UI_PROPERTY(RotateTransform, double, Angle, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(RotateTransform, double, CenterX, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(RotateTransform, double, CenterY, PropertyMetadata(0.0, PropertyOptions::AffectsRender))

Matrix RotateTransform::Value() const { return Matrix::Rotation(Angle(), CenterX(), CenterY()); }

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::RotateTransform) {
  using namespace Platform::UI;
  type.Base<Transform>();
  RegisterProperty(type, RotateTransform::AngleProperty(), &RotateTransform::Angle, &RotateTransform::Angle);
  RegisterProperty(type, RotateTransform::CenterXProperty(), &RotateTransform::CenterX, &RotateTransform::CenterX);
  RegisterProperty(type, RotateTransform::CenterYProperty(), &RotateTransform::CenterY, &RotateTransform::CenterY);
}
