/*
 * Adds a background to an element with children, and orders those children by their Canvas
 * z-index. The background also decides whether the panel itself can be hit.
 */
#include "platform/ui/Panel.h"

#include <algorithm>

#include "platform/ui/Brush.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/ContentPropertyAttribute.h"
#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Panel, std::shared_ptr<Brush>, Background, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))

Panel::Panel() = default;

std::vector<UIElement*> Panel::ChildrenInZOrder() const {
  auto ordered = UIElement::ChildrenInZOrder();
  // The sort has to be stable so that children with equal z-index keep the base class's order:
  // indexes 1, 0, 1 for a, b, c give b, a, c.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](UIElement* a, UIElement* b) { return Canvas::GetZIndex(*a) < Canvas::GetZIndex(*b); });
  return ordered;
}

// The point is ignored: any brush makes the panel hittable, no brush makes it not.
bool Panel::HitTestCore(Point) const { return Background() != nullptr; }

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Panel) {
  using namespace Platform::UI;
  type.Base<FrameworkElement>().Attribute(ContentPropertyAttribute("Children"));
  RegisterProperty(type, Panel::BackgroundProperty(), &Panel::Background, &Panel::Background);
}
