#pragma once

#include <cstdint>

#include "platform/threading/Clock.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/input/Pointer.h"

namespace Platform::UI {

enum class PointerUpdateKind {
  Other = 0,
  LeftButtonPressed = 1,
  LeftButtonReleased = 2,
  RightButtonPressed = 3,
  RightButtonReleased = 4,
  MiddleButtonPressed = 5,
  MiddleButtonReleased = 6,
};

struct PointerPointProperties {
  bool IsLeftButtonPressed = false;
  bool IsRightButtonPressed = false;
  bool IsMiddleButtonPressed = false;
  // Wheel steps of 120 per notch; positive away from the user, or to the right for a sideways
  // wheel.
  std::int32_t MouseWheelDelta = 0;
  bool IsHorizontalMouseWheel = false;
  UI::PointerUpdateKind PointerUpdateKind = UI::PointerUpdateKind::Other;
  float Pressure = 0.5f;
  bool IsEraser = false;
  bool IsBarrelButtonPressed = false;
};

// Where a pointer was, in the coordinates of the element it was asked for.
struct PointerPoint {
  std::uint32_t PointerId = 0;
  UI::PointerDeviceType PointerDeviceType = UI::PointerDeviceType::Mouse;
  Point Position;
  bool IsInContact = false;
  // On the dispatcher's clock.
  Threading::Milliseconds Timestamp{0};
  PointerPointProperties Properties;
};

}  // namespace Platform::UI
