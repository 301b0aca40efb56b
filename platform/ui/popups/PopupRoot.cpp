/*
 * Keeps the list of open layers in step with the visual children, both in opening order, so the
 * last opened is drawn on top. Opening and closing also notify the window, while moving just
 * arranges again.
 */
#include "platform/ui/popups/PopupRoot.h"

#include <algorithm>
#include <limits>

#include "platform/ui/window/Window.h"

namespace Platform::UI {

void PopupRoot::Open(Layer layer) {
  VerifyAccess();
  // Checked before anything changes, so a refused element leaves no layer behind.
  CheckCanAdopt(*layer.element);
  auto element = layer.element;
  layers_.push_back(std::move(layer));
  InsertVisualChild(VisualChildrenCount(), std::move(element));
  InvalidateMeasure();
  if (auto* window = OwnerWindow()) window->OnPopupLayersChanged();
}

void PopupRoot::Close(const UIElement& element) {
  VerifyAccess();
  auto found = std::find_if(layers_.begin(), layers_.end(), [&](const Layer& layer) { return layer.element.get() == &element; });
  if (found == layers_.end()) return;
  // Keep the element alive until it has left the tree.
  auto keep = found->element;
  layers_.erase(found);
  RemoveVisualChild(*keep);
  InvalidateMeasure();
  if (auto* window = OwnerWindow()) window->OnPopupLayersChanged();
}

void PopupRoot::MoveTo(const UIElement& element, Point position) {
  for (auto& layer : layers_) {
    // Skipping an equal position matters: popups call this after each layout, and invalidating
    // every time would keep layout running.
    if (layer.element.get() != &element || layer.position == position) continue;
    layer.position = position;
    InvalidateArrange();
  }
}

bool PopupRoot::IsOpen(const UIElement& element) const {
  return std::any_of(layers_.begin(), layers_.end(), [&](const Layer& layer) { return layer.element.get() == &element; });
}

bool PopupRoot::HasModal() const {
  return std::any_of(layers_.begin(), layers_.end(), [](const Layer& layer) { return layer.kind == PopupLayerKind::Modal; });
}

// Modal layers are measured against the window's space, others without limit, so that their
// desired size is their natural size.
Size PopupRoot::MeasureOverride(Size availableSize) {
  constexpr double unbounded = std::numeric_limits<double>::infinity();
  for (const auto& layer : layers_)
    layer.element->Measure(layer.kind == PopupLayerKind::Modal ? availableSize : Size(unbounded, unbounded));
  return availableSize;
}

Size PopupRoot::ArrangeOverride(Size finalSize) {
  for (const auto& layer : layers_) {
    if (layer.kind == PopupLayerKind::Modal) layer.element->Arrange(Rect(Point(), finalSize));
    else layer.element->Arrange(Rect(layer.position, layer.element->DesiredSize()));
  }
  return finalSize;
}

}  // namespace Platform::UI
