#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/Object.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/Rect.h"

namespace Platform::UI {
class Frame;
class RoutedEventArgs;
}  // namespace Platform::UI

namespace Lumiva::Extension {

// Conveniences over the element tree.
class FrameworkElementExt {
 public:
  using LoadedHandler = std::function<void(const std::shared_ptr<Platform::Runtime::Object>&,
                                           const Platform::UI::RoutedEventArgs&)>;

  // Runs `handler` at the element's next Loaded, once. A handler that fails stays attached and runs
  // again at the following Loaded; an element already loaded runs it only when loaded again.
  static void PerformOnceOnLoaded(const std::shared_ptr<Platform::UI::FrameworkElement>& element, LoadedHandler handler);
  // The logical parent (null when it is not a framework element), else the visual parent when it
  // is a framework element, else null.
  static std::shared_ptr<Platform::UI::FrameworkElement> GetParent(const std::shared_ptr<Platform::UI::DependencyObject>& object);
  // The nearest frame up the GetParent chain; the element itself with `includeElement`.
  static std::shared_ptr<Platform::UI::Frame> GetParentFrame(const std::shared_ptr<Platform::UI::FrameworkElement>& element,
                                                             bool includeElement);
  static void SetVisibility(Platform::UI::UIElement& element, bool isVisible);
  // The element's arranged area in the coordinates of the top of its tree (the window's).
  static Platform::UI::Rect GetElementRect(const Platform::UI::FrameworkElement& element);
};

}  // namespace Lumiva::Extension
