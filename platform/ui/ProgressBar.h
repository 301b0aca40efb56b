/*
 * Declares a RangeBase control that adds one dependency property, a flag for indeterminate
 * progress.
 */
#pragma once

#include "platform/ui/RangeBase.h"

namespace Platform::UI {

class ProgressBar : public RangeBase {
 public:
  ProgressBar();

  bool IsIndeterminate() const;
  void IsIndeterminate(bool value);
  static const DependencyProperty& IsIndeterminateProperty();
};

}  // namespace Platform::UI
