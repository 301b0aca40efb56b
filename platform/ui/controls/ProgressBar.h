/*
 * A RangeBase with an added IsIndeterminate flag, kept as a dependency property and false by
 * default.
 */
#pragma once

#include "platform/ui/controls/RangeBase.h"

namespace Platform::UI {

class ProgressBar : public RangeBase {
 public:
  ProgressBar();

  bool IsIndeterminate() const;
  void IsIndeterminate(bool value);
  static const DependencyProperty& IsIndeterminateProperty();
};

}  // namespace Platform::UI
