#pragma once

#include <memory>

#include "platform/ui/core/FrameworkElement.h"

namespace Platform::UI {

class VisualStateGroup;

// A condition under which a visual state applies. Subclasses call SetActive as their inputs
// change. A trigger takes the data context of the element whose visual state groups hold it, so
// that markup can bind its properties; it is never shown.
class StateTriggerBase : public FrameworkElement {
 public:
  bool IsActive() const noexcept { return active_; }

 protected:
  StateTriggerBase() = default;
  void SetActive(bool active);

 private:
  friend class VisualStateGroup;
  std::weak_ptr<VisualStateGroup> group_;
  bool active_ = false;
};

}  // namespace Platform::UI
