/*
 * Keeps a whole matrix as one property, marked as affecting rendering, and registers it.
 */
#include "platform/ui/media/MatrixTransform.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Matrix names the accessor here, not the type, so this calls the setter.
MatrixTransform::MatrixTransform(UI::Matrix matrix) { Matrix(matrix); }

PLATFORM_UI_PROPERTY(MatrixTransform, UI::Matrix, Matrix, PropertyMetadata(UI::Matrix(), PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::MatrixTransform) {
  using namespace Platform::UI;
  type.Base<Transform>();
  RegisterProperty(type, MatrixTransform::MatrixProperty(), &MatrixTransform::Matrix, &MatrixTransform::Matrix);
}
