#pragma once

#include <memory>

#include "platform/threading/Clock.h"
#include "platform/ui/input/Pointer.h"
#include "platform/ui/input/PointerPoint.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/input/VirtualKey.h"

namespace Platform::UI {

class UIElement;

class PointerRoutedEventArgs : public RoutedEventArgs {
 public:
  // `windowPoint` in window coordinates.
  PointerRoutedEventArgs(PointerPoint windowPoint, UI::Pointer pointer, VirtualKeyModifiers modifiers)
      : point_(windowPoint), pointer_(pointer), modifiers_(modifiers) {}

  const UI::Pointer& Pointer() const noexcept { return pointer_; }
  VirtualKeyModifiers KeyModifiers() const noexcept { return modifiers_; }
  // The pointer relative to `relativeTo`'s own coordinates (its layout and transforms applied),
  // or to the window when null.
  PointerPoint GetCurrentPoint(const std::shared_ptr<UIElement>& relativeTo) const;

 private:
  PointerPoint point_;
  UI::Pointer pointer_;
  VirtualKeyModifiers modifiers_;
};

}  // namespace Platform::UI
