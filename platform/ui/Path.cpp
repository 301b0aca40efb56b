#include "platform/ui/Path.h"

#include <algorithm>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Path, std::shared_ptr<Geometry>, Data, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsMeasure))

Size Path::MeasureOverride(Size) {
  auto data = Data();
  if (!data) return {};
  auto bounds = data->Bounds();
  return {std::max(0.0, bounds.Right()), std::max(0.0, bounds.Bottom())};
}

std::shared_ptr<Graphics::Geometry> Path::RenderedGeometry() const {
  auto data = Data();
  return data ? data->ToGraphics() : nullptr;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Path) {
  using namespace Platform::UI;
  type.Base<Shape>();
  RegisterProperty(type, Path::DataProperty(), &Path::Data, &Path::Data);
}
