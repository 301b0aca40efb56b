/*
 * Gives a brush the picture it paints with, empty until set, and registers both the brush and the
 * base type of pictures.
 */
#include "platform/ui/media/ImageBrush.h"

#include "platform/ui/media/ImageSource.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// The accessor hides the type of the same name, hence UI::ImageSource.
PLATFORM_UI_PROPERTY(ImageBrush, std::shared_ptr<UI::ImageSource>, ImageSource, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ImageSource) { type.Base<Platform::UI::DependencyObject>(); }

PLATFORM_TYPE(Platform::UI::ImageBrush) {
  using namespace Platform::UI;
  type.Base<Brush>();
  RegisterProperty(type, ImageBrush::ImageSourceProperty(), &ImageBrush::ImageSource, &ImageBrush::ImageSource);
}
