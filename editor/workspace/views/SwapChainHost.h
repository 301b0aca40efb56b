#pragma once

#include <memory>

#include "platform/runtime/Object.h"
#include "platform/ui/core/DependencyProperty.h"

namespace Platform::UI {
class DependencyObject;
class FrameworkElement;
class UIElement;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// Marks the grid that hosts the swap-chain panel and the sprite overlays: the drawing view sets
// IsHost on it (in markup, views:SwapChainHost.IsHost="True"), and frames find it as their nearest marked ancestor, whatever lies between.
class SwapChainHost : public Platform::Runtime::Object {
 public:
  static const Platform::UI::DependencyProperty& IsHostProperty();
  static bool GetIsHost(const Platform::UI::DependencyObject& element);
  static void SetIsHost(Platform::UI::DependencyObject& element, bool value);

  // The nearest ancestor of `element` that carries the marker; null when there is none.
  static std::shared_ptr<Platform::UI::FrameworkElement> Find(const Platform::UI::UIElement& element);
};

}  // namespace LumivaPro::Views
