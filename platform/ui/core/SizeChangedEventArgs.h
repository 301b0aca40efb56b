/*
 * Carries a size before and after a change, fixed at construction, while the inherited source and
 * handled flag stay settable.
 */
#pragma once

#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/core/Size.h"

namespace Platform::UI {

class SizeChangedEventArgs : public RoutedEventArgs {
 public:
  SizeChangedEventArgs(Size previousSize, Size newSize) : previous_(previousSize), new_(newSize) {}

  Size PreviousSize() const noexcept { return previous_; }
  Size NewSize() const noexcept { return new_; }

 private:
  Size previous_;
  Size new_;
};

}  // namespace Platform::UI
