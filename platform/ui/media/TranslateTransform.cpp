/*
 * Implements a transform that moves points by X and Y, two render-affecting properties that start
 * at 0. Value builds the matrix from their current values on each call, so nothing has to be kept
 * in step when they change.
 */
#include "platform/ui/media/TranslateTransform.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// With X at 10 and Y at 5, the point (1, 2) ends up at (11, 7).
PLATFORM_UI_PROPERTY(TranslateTransform, double, X, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TranslateTransform, double, Y, PropertyMetadata(0.0, PropertyOptions::AffectsRender))

Matrix TranslateTransform::Value() const { return Matrix::Translation(X(), Y()); }

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::TranslateTransform) {
  using namespace Platform::UI;
  type.Base<Transform>();
  RegisterProperty(type, TranslateTransform::XProperty(), &TranslateTransform::X, &TranslateTransform::X);
  RegisterProperty(type, TranslateTransform::YProperty(), &TranslateTransform::Y, &TranslateTransform::Y);
}
