/*
 * Folds nine properties into one matrix, read afresh at each Value call with nothing kept between
 * calls. The scales start at 1 and the rest at 0, so an untouched transform leaves points where
 * they are. Each property is marked as affecting rendering and is registered with its accessors at
 * the end.
 */
#include "platform/ui/media/CompositeTransform.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(CompositeTransform, double, CenterX, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(CompositeTransform, double, CenterY, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(CompositeTransform, double, ScaleX, PropertyMetadata(1.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(CompositeTransform, double, ScaleY, PropertyMetadata(1.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(CompositeTransform, double, SkewX, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(CompositeTransform, double, SkewY, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(CompositeTransform, double, Rotation, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(CompositeTransform, double, TranslateX, PropertyMetadata(0.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(CompositeTransform, double, TranslateY, PropertyMetadata(0.0, PropertyOptions::AffectsRender))

Matrix CompositeTransform::Value() const {
  // One centre serves the scale, the skew and the rotation; the translation has none.
  double centerX = CenterX(), centerY = CenterY();
  // The leftmost factor acts on a point first, so the order must stay. With the centre at 0, a
  // scale of 2 and a TranslateX of 10, x = 3 goes to 6 and then 16; translating first would give
  // 26.
  return Matrix::Scaling(ScaleX(), ScaleY(), centerX, centerY) *
         Matrix::Skew(SkewX(), SkewY(), centerX, centerY) *
         Matrix::Rotation(Rotation(), centerX, centerY) * Matrix::Translation(TranslateX(), TranslateY());
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::CompositeTransform) {
  using namespace Platform::UI;
  using C = CompositeTransform;
  type.Base<Transform>();
  // The name stands twice because getter and setter are overloads of it, and each argument picks
  // one.
  RegisterProperty(type, C::CenterXProperty(), &C::CenterX, &C::CenterX);
  RegisterProperty(type, C::CenterYProperty(), &C::CenterY, &C::CenterY);
  RegisterProperty(type, C::ScaleXProperty(), &C::ScaleX, &C::ScaleX);
  RegisterProperty(type, C::ScaleYProperty(), &C::ScaleY, &C::ScaleY);
  RegisterProperty(type, C::SkewXProperty(), &C::SkewX, &C::SkewX);
  RegisterProperty(type, C::SkewYProperty(), &C::SkewY, &C::SkewY);
  RegisterProperty(type, C::RotationProperty(), &C::Rotation, &C::Rotation);
  RegisterProperty(type, C::TranslateXProperty(), &C::TranslateX, &C::TranslateX);
  RegisterProperty(type, C::TranslateYProperty(), &C::TranslateY, &C::TranslateY);
}
