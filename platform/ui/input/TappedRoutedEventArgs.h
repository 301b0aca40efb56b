#pragma once

#include <memory>

#include "platform/ui/core/Point.h"
#include "platform/ui/input/Pointer.h"
#include "platform/ui/core/RoutedEventArgs.h"

namespace Platform::UI {

class UIElement;

// What the tap gestures share: where and with what.
class GestureRoutedEventArgs : public RoutedEventArgs {
 public:
  GestureRoutedEventArgs(Point windowPosition, UI::PointerDeviceType device)
      : windowPosition_(windowPosition), device_(device) {}

  UI::PointerDeviceType PointerDeviceType() const noexcept { return device_; }
  // Relative to `relativeTo`'s own coordinates, or to the window when null.
  Point GetPosition(const std::shared_ptr<UIElement>& relativeTo) const;

 private:
  Point windowPosition_;
  UI::PointerDeviceType device_;
};

class TappedRoutedEventArgs : public GestureRoutedEventArgs {
  using GestureRoutedEventArgs::GestureRoutedEventArgs;
};

class DoubleTappedRoutedEventArgs : public GestureRoutedEventArgs {
  using GestureRoutedEventArgs::GestureRoutedEventArgs;
};

// A tap with the right mouse button, or a touch or pen contact held still (InputThresholds).
class RightTappedRoutedEventArgs : public GestureRoutedEventArgs {
  using GestureRoutedEventArgs::GestureRoutedEventArgs;
};

}  // namespace Platform::UI
