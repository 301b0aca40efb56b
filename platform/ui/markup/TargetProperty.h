#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

// The object and property that a path such as "Opacity", "(UIElement.Opacity)" or
// "(UIElement.RenderTransform).(CompositeTransform.TranslateX)" names, starting at `root`: each
// step but the last must hold an object with properties. Owner types are element-tree type names.
struct TargetProperty {
  std::shared_ptr<DependencyObject> Object;
  const DependencyProperty* Property = nullptr;

  // A path that does not lead to a property fails with an invalid-operation error naming it.
  static TargetProperty Resolve(const std::shared_ptr<DependencyObject>& root, std::string_view path);
};

}  // namespace Platform::UI
