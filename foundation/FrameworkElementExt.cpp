/*
 * Helps with the element tree: one-time Loaded handlers, searches up the parents, visibility and
 * position. GetParentFrame climbs by repeated GetParent calls, so it crosses from logical to
 * visual parents wherever a logical one is absent.
 */
#include "foundation/FrameworkElementExt.h"

#include "platform/ui/navigation/Frame.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/core/VisualTreeHelper.h"

namespace Lumiva::Extension {

using namespace Platform::UI;

void FrameworkElementExt::PerformOnceOnLoaded(const std::shared_ptr<FrameworkElement>& element, LoadedHandler handler) {
  if (!element) return;
  // The token exists only after add returns, yet the handler needs it to detach itself, so both
  // share it through a pointer.
  auto token = std::make_shared<Platform::Runtime::EventToken>();
  // The element holds the handler; a strong reference back would form a cycle and keep the element
  // alive.
  std::weak_ptr<FrameworkElement> weak = element;
  *token = element->Loaded.add([weak, token, handler = std::move(handler)](const auto& sender, const auto& args) {
    // A failure leaves before the handler is detached, so the next Loaded tries again.
    if (handler) handler(sender, args);
    if (auto self = weak.lock()) self->Loaded.remove(*token);
  });
}

std::shared_ptr<FrameworkElement> FrameworkElementExt::GetParent(const std::shared_ptr<DependencyObject>& object) {
  if (!object) return nullptr;
  if (auto element = std::dynamic_pointer_cast<FrameworkElement>(object))
    if (auto logical = element->Parent()) return logical;
  // Reached by elements without a logical parent and by those that are no FrameworkElement.
  if (auto element = std::dynamic_pointer_cast<UIElement>(object))
    return std::dynamic_pointer_cast<FrameworkElement>(VisualTreeHelper::GetParent(*element));
  return nullptr;
}

std::shared_ptr<Frame> FrameworkElementExt::GetParentFrame(const std::shared_ptr<FrameworkElement>& element,
                                                           bool includeElement) {
  if (!element) return nullptr;
  if (includeElement)
    if (auto frame = std::dynamic_pointer_cast<Frame>(element)) return frame;
  // The walk begins at the parent, so a frame passed without includeElement does not find itself.
  for (auto parent = GetParent(element); parent; parent = GetParent(parent))
    if (auto frame = std::dynamic_pointer_cast<Frame>(parent)) return frame;
  return nullptr;
}

void FrameworkElementExt::SetVisibility(UIElement& element, bool isVisible) {
  element.Visibility(isVisible ? Visibility::Visible : Visibility::Collapsed);
}

Rect FrameworkElementExt::GetElementRect(const FrameworkElement& element) {
  // The element's own top-left corner is (0, 0) in its coordinates; mapping it to the root gives
  // the position.
  Point origin = element.TransformToRoot().Transform(Point{0, 0});
  return Rect(origin.X, origin.Y, element.ActualWidth(), element.ActualHeight());
}

}  // namespace Lumiva::Extension
