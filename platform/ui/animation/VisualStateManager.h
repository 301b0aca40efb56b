#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/Object.h"

namespace Platform::UI {

class FrameworkElement;
class VisualStateGroup;

// Visual state groups are declared on an element (markup: VisualStateManager.VisualStateGroups)
// and reached through the control they style: its own groups, or those of the root of its
// template or content.
class VisualStateManager : public Runtime::Object {
 public:
  static const std::vector<std::shared_ptr<VisualStateGroup>>& GetVisualStateGroups(const FrameworkElement& element);
  static void AddVisualStateGroup(FrameworkElement& element, std::shared_ptr<VisualStateGroup> group);
  // False when no group holds a state of that name. Transitions are not animated.
  static bool GoToState(const std::shared_ptr<FrameworkElement>& control, std::string_view stateName,
                        bool useTransitions);
};

}  // namespace Platform::UI
