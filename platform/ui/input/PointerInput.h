#pragma once

#include <cstdint>

#include "platform/ui/core/Point.h"
#include "platform/ui/input/Pointer.h"

namespace Platform::UI {

// XButton1 is the back button, XButton2 the forward one.
enum class PointerButton { None = 0, Left = 1, Right = 2, Middle = 3, XButton1 = 4, XButton2 = 5 };

// One pointer report from the host (or a test), in window coordinates.
struct PointerInput {
  std::uint32_t PointerId = 1;
  PointerDeviceType DeviceType = PointerDeviceType::Mouse;
  Point Position;
  // The button that went down or up; a touch or pen contact is Left.
  PointerButton Button = PointerButton::Left;
  // A pen's report: pressure from 0 to 1 (a mouse or finger reports 0.5), the eraser end, and
  // the barrel button held.
  float Pressure = 0.5f;
  bool IsEraser = false;
  bool IsBarrelButtonPressed = false;
};

}  // namespace Platform::UI
