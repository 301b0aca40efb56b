#pragma once

#include <chrono>
#include <cmath>

#include "platform/ui/core/Point.h"
#include "platform/ui/input/Pointer.h"

namespace Platform::UI {

// Every number the gesture recognition uses, in one place. Distances are in view pixels, times on
// the dispatcher's clock.
//
// A contact that moves no farther than TapSlop from where it went down is a tap when it lifts; once
// it moves farther, it is a drag: no tap, and a manipulation starts (if an element takes one).
// A press on an element that can be dragged starts a drag once it moves farther than DragThreshold.
// A second tap within DoubleTapTime and DoubleTapDistance of the first is a double tap, raised in
// place of a second Tapped. A touch or pen contact held still for HoldTime lifts as a right tap.
struct InputThresholds {
  static constexpr double MouseTapSlop = 4;
  static constexpr double ContactTapSlop = 10;
  static constexpr std::chrono::milliseconds DoubleTapTime{500};
  static constexpr double MouseDoubleTapDistance = 4;
  static constexpr double ContactDoubleTapDistance = 20;
  static constexpr std::chrono::milliseconds HoldTime{800};
  static constexpr double MouseDragThreshold = 4;
  static constexpr double ContactDragThreshold = 10;
  // How far one wheel notch (a delta of 120) scrolls a scroll viewer.
  static constexpr double WheelNotchPixels = 48;

  static constexpr double TapSlop(PointerDeviceType device) {
    return device == PointerDeviceType::Mouse ? MouseTapSlop : ContactTapSlop;
  }
  static constexpr double DragThreshold(PointerDeviceType device) {
    return device == PointerDeviceType::Mouse ? MouseDragThreshold : ContactDragThreshold;
  }
  static constexpr double DoubleTapDistance(PointerDeviceType device) {
    return device == PointerDeviceType::Mouse ? MouseDoubleTapDistance : ContactDoubleTapDistance;
  }
  // How far apart two positions are, as every distance above is measured.
  static double Distance(Point a, Point b) { return std::hypot(a.X - b.X, a.Y - b.Y); }
};

}  // namespace Platform::UI
