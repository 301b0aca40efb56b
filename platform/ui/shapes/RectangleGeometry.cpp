/*
 * Keeps a rectangle in one dependency property and converts it to the graphics layer's form on
 * request.
 */
#include "platform/ui/shapes/RectangleGeometry.h"

#include "platform/graphics/RectangleGeometry.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// The type is written UI::Rect because the accessor named Rect hides it inside the class.
PLATFORM_UI_PROPERTY(RectangleGeometry, UI::Rect, Rect, PropertyMetadata(UI::Rect(), PropertyOptions::AffectsRender))

std::shared_ptr<Graphics::Geometry> RectangleGeometry::ToGraphics() const {
  auto r = Rect();
  // The graphics layer takes edges: a 30 by 40 rectangle at (10, 20) becomes 10, 20, 40, 60.
  return Graphics::RectangleGeometry::Create({static_cast<float>(r.Left()), static_cast<float>(r.Top()),
                                              static_cast<float>(r.Right()), static_cast<float>(r.Bottom())});
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::RectangleGeometry) {
  using namespace Platform::UI;
  type.Base<Geometry>();
  RegisterProperty(type, RectangleGeometry::RectProperty(), &RectangleGeometry::Rect, &RectangleGeometry::Rect);
}
