/*
 * A Control and not a RangeBase, so it has an on-off state but no value.
 */
#pragma once

#include "platform/ui/core/Control.h"

namespace Platform::UI {

class ProgressRing : public Control {
 public:
  ProgressRing();

  bool IsActive() const;
  void IsActive(bool value);
  static const DependencyProperty& IsActiveProperty();
};

}  // namespace Platform::UI
