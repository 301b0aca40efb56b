/*
 * Puts a panel's children in z-index order for drawing and hit testing, and lets the panel itself
 * be hit only when it has a background.
 */
#include "platform/ui/layout/Panel.h"

#include <algorithm>

#include "platform/ui/media/Brush.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Panel, std::shared_ptr<Brush>, Background, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))

Panel::Panel() = default;

void Panel::AppendChildrenInZOrder(std::vector<UIElement*>& ordered) const {
  // The list may already hold other elements, which must keep their places. An offset is stored
  // because appending can reallocate and invalidate iterators.
  const auto first = static_cast<std::ptrdiff_t>(ordered.size());
  UIElement::AppendChildrenInZOrder(ordered);
  const auto begin = ordered.begin() + first;
  // Most panels set no z-index: a look through them spares the sort its buffer.
  bool sorted = true;
  int previous = 0;
  for (auto at = begin; sorted && at != ordered.end(); ++at) {
    const auto z = Canvas::GetZIndex(**at);
    // The first child has no predecessor to compare with; the loop stops at the first drop.
    sorted = at == begin || previous <= z;
    previous = z;
  }
  // Stability keeps child order among equals: z-indexes 0, 1, 0 give first, third, second child.
  if (!sorted)
    std::stable_sort(begin, ordered.end(),
                     [](UIElement* a, UIElement* b) { return Canvas::GetZIndex(*a) < Canvas::GetZIndex(*b); });
}

// Any brush counts, whatever it paints.
bool Panel::HitTestCore(Point) const { return Background() != nullptr; }

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Panel) {
  using namespace Platform::UI;
  type.Base<FrameworkElement>().Attribute(ContentPropertyAttribute("Children"));
  RegisterProperty(type, Panel::BackgroundProperty(), &Panel::Background, &Panel::Background);
}
